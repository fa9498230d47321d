/*
 * Checks particle emission, ageing, gravity and collisions, then drawing and trails. Some tests
 * advance a system directly with simulate(), which gives exact ages; others step the whole engine
 * so that game time drives it. The world query and the time scale are static state shared between
 * tests, so a test that changes one puts it back.
 */
#include "HeadlessScene.h"

#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

using namespace wd;

namespace {
ParticleSystem* makeSystem() {
    GameObject* o = GameObject::create("Particles");
    auto* ps = o->addComponent<ParticleSystem>();
    // A fixed seed makes random choices repeat from run to run.
    ps->seed(3);
    return ps;
}
} // namespace

TEST(Particles, EmitOverTimeAndInBurstsAndDieAtTheirLifetime) {
    HeadlessScene scene;
    ParticleSystem* ps = makeSystem();
    ps->rateOverTime = 50;
    ps->bursts = {{0.5f, 20}};
    ps->startLifetime = 2.0f;
    ps->looping = false;
    ps->duration = 1.0f;
    ps->simulate(0.25f);
    EXPECT_EQ(ps->particleCount(), 12u); // 12.5 owed, 12 out
    ps->simulate(0.25f);
    // Half a second at 50 per second gives 25, which includes the half particle carried over. The
    // burst due exactly at 0.5 s must already count.
    EXPECT_EQ(ps->particleCount(), 25u + 20u);
    ps->simulate(0.5f);
    EXPECT_FALSE(ps->isPlaying()); // its one second is over
    // 50 emitted over the second plus the burst of 20; with a lifetime of 2 s none has died yet.
    EXPECT_EQ(ps->particleCount(), 70u);
    ps->simulate(1.1f); // the first ones are 2.1 s old
    EXPECT_LT(ps->particleCount(), 70u);
    // The clock is now at 3.1 s, and the last particles, born at 1 s, expire by 3 s.
    ps->simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), 0u);
}

TEST(Particles, GravityColourAndSizeOverLife) {
    HeadlessScene scene;
    ParticleSystem* ps = makeSystem();
    ps->rateOverTime = 0;
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->startLifetime = 1;
    ps->startColor = Color::bytes(200, 0, 0);
    ps->colorOverLifetime = true;
    ps->colorAtEnd = Color(1, 1, 1, 0);
    ps->emit(1);
    ps->simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1u);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3);
    EXPECT_LT(p.position.y, 0);
    EXPECT_EQ(p.color, Color::bytes(200, 0, 0)); // the start colour stays; the fade applies when drawn
}

TEST(Particles, CollisionsReachTheCallbackAtTheSurface) {
    HeadlessScene scene;
    ParticleSystem* ps = makeSystem();
    ps->transform().setPosition(Vec3(0, 2, 0));
    ps->rateOverTime = 0;
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->startLifetime = 5;
    ps->collisionEnabled = true;
    ps->collisionPlanes.push_back({Vec2(0, 0), Vec2(0, 1)});
    std::vector<ParticleCollisionEvent> hits;
    ps->onParticleCollision.add([&](const ParticleCollisionEvent& e) { hits.push_back(e); });
    ps->emit(3);
    // The cap of 60 rounds, 2 s, keeps a missed collision from looping forever; falling 2 units
    // takes about 0.64 s.
    for (int i = 0; i < 60 && hits.size() < 3; ++i) ps->simulate(1.0f / 30.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].intersection.y, 0, 1e-4);
    EXPECT_LT(hits[0].velocity.y, 0);
    EXPECT_EQ(ps->particleCount(), 0u); // a hit ends a particle's life by default
    // A world query (the physics layer) is asked as well.
    ParticleSystem::setWorldQuery([](Vec2 from, Vec2 to) -> std::optional<ParticleHit> {
        // Reports a floor at y = 1 when a path crosses it downwards. It lies above the plane at y
        // = 0, so the falling particle meets it first and the fourth hit is at 1.
        if (from.y >= 1 && to.y < 1) return ParticleHit{Vec2(from.x, 1), Vec2(0, 1), nullptr};
        return std::nullopt;
    });
    ps->emit(1);
    for (int i = 0; i < 60 && hits.size() < 4; ++i) ps->simulate(1.0f / 30.0f);
    // The query is static and would otherwise stay in force for later tests.
    ParticleSystem::setWorldQuery(nullptr);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[3].intersection.y, 1, 1e-4);
}

TEST(Particles, GameTimeDrivesThemAndPauseHoldsThem) {
    HeadlessScene scene;
    ParticleSystem* ps = makeSystem();
    ps->rateOverTime = 60;
    scene.driver.step(30);
    size_t running = ps->particleCount();
    EXPECT_GT(running, 20u);
    Time::setTimeScale(0);
    scene.driver.step(30);
    EXPECT_EQ(ps->particleCount(), running);
    Time::setTimeScale(1);
    // And they draw: the default particle is a soft white disc.
    ps->transform().setPosition(Vec3(0, 0, 0));
    // Clears the running particles so that the pixel shows only the one emitted next.
    ps->stop(true);
    ps->startSpeed = 0;
    ps->startSize = 2;
    ps->emit(1);
    EXPECT_GT(scene.frame().at(100, 50).r, 0.9f);
}

TEST(Particles, TrailsFollowTheirObjectAndForgetOldPoints) {
    HeadlessScene scene;
    GameObject* o = GameObject::create("Mover");
    auto* trail = o->addComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->startWidth = 1.0f;
    trail->startColor = trail->endColor = Color(1, 1, 0, 1);
    for (int i = 0; i < 20; ++i) {
        o->transform().setPosition(Vec3(-5 + float(i) * 0.5f, 0, 0));
        scene.driver.step();
    }
    EXPECT_GE(trail->pointCount(), 2u);
    EXPECT_LE(trail->pointCount(), 32u);
    Picture p = scene.frame();
    // Pixel 140 is world x = 4, half a unit behind the last position of 4.5.
    EXPECT_GT(p.at(140, 50).g, 0.9f);           // behind the object
    EXPECT_COLOR(p.at(20, 50), Color::black()); // older than half a second
    o->transform().setPosition(Vec3(9, 0, 0));
    scene.driver.step(60);
    // With emission off, no new points replace those that expire, so the count can reach zero.
    trail->emitting = false;
    scene.driver.step(60);
    EXPECT_EQ(trail->pointCount(), 0u);
}
