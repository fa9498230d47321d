/*
 * Checks what a blast does to bodies around it and what sets an explosive object off. The blast
 * tests place bodies in zero gravity, detonate an Explosion directly and compare velocities with
 * the expected impulse. The Explosive tests let crates and the floor strike a barrel and count the
 * blasts through the recorded sounds. Bodies are created and stepped once before a direct blast,
 * so that the physics world knows where they are.
 */
#include "GameFixture.h"
#include "support/RecordingEffects.h"
#include "core/Explosion.h"
#include "core/Explosive.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace wdtest;

namespace {

// The test framework builds a new fixture for each test, so the recorded sound and particle counts
// start from zero every time.
class ExplosionTest : public GameFixture {
protected:
    // The catalogue doll launched high above the floor, floating still with no gravity.
    void floatingDoll() {
        play("Flat Test");
        // Without gravity, a velocity read after a blast comes from the blast alone. It is set
        // before the launch so that the doll never starts to fall.
        engine.findSystem<wd::PhysicsWorld>()->setGravity({0, 0, 0});
        doll()->transform().setPosition({0, 500, 0});
        driver.step(1);
        gc->startSimulate(0);
        driver.step(2);
    }
    static wd::Vec3 away(const wd::Vec3& from, const wd::Vec3& to) {
        wd::Vec3 d = to - from;
        // Blasts act in the x-y plane, so depth is dropped before normalizing. The two points must
        // differ in x or y, as a zero vector has no direction.
        d.z = 0;
        return glm::normalize(d);
    }
    wd::GameObject* box(const std::string& name, wd::Vec3 at, float mass, float size = 1) {
        wd::GameObject* o = wd::GameObject::create(name);
        o->transform().setPosition(at);
        o->addComponent<wd::Rigidbody>()->setMass(mass);
        o->addComponent<wd::BoxCollider>(wd::Vec3(size, size, 1));
        return o;
    }
    Explosive* barrel(wd::Vec3 at) {
        wd::GameObject* o = box("Barrel", at, 2, 2);
        auto* e = o->addComponent<Explosive>();
        // The fields are set after the component is added, replacing its defaults. In the tests
        // below a crate at speed 60 passes this trigger and one at speed 2 does not.
        e->triggerForce = 20;
        e->blowForce = 100;
        e->blowRadius = 4;
        return e;
    }
    RecordingSounds sounds;
    RecordingParticles particles;
};

} // namespace

TEST_F(ExplosionTest, ABlastThrowsTheHipWithTheFullForceAndEveryOtherPartWithAFifthAwayFromIt) {
    floatingDoll();
    DollPart* hip = doll()->hip;
    ASSERT_NE(hip, nullptr);
    for (auto& [name, part] : doll()->parts) part->rigidbody->setVelocity({3, -7, 0}); // stopped by the blast
    wd::GameObject* crate = box("Crate", hip->transform().position() + wd::Vec3(3, -4, 0), 4);
    driver.step(1);
    // The step may have changed the speeds through joints and contacts, so they are set again. The
    // expected values hold no trace of (3, -7), which shows that the blast replaces the old motion
    // rather than adding to it.
    for (auto& [name, part] : doll()->parts) part->rigidbody->setVelocity({3, -7, 0});
    crate->getComponent<wd::Rigidbody>()->setVelocity({0, 0, 0});

    Explosion blast;
    blast.position = hip->transform().position() + wd::Vec3(-2, -3, 0);
    blast.blowForce = 300;
    blast.blowRadius = 40;
    blast.shakeDuration = 0.5f;
    blast.detonate();

    for (auto& [name, part] : doll()->parts) {
        wd::Rigidbody* body = part->rigidbody;
        const float share = part == hip ? 1.0f : 0.2f;
        // Speed is impulse over mass, and distance plays no part inside the radius. The crate of
        // mass 4 gets a fifth of 300, which is 60, and so leaves at speed 15.
        const wd::Vec3 expected = away(blast.position, part->transform().position()) * (share * 300 / body->mass());
        EXPECT_NEAR(body->velocity().x, expected.x, 1e-3f) << name;
        EXPECT_NEAR(body->velocity().y, expected.y, 1e-3f) << name;
    }
    wd::Rigidbody* crateBody = crate->getComponent<wd::Rigidbody>();
    const wd::Vec3 crateExpected = away(blast.position, crate->transform().position()) * (0.2f * 300 / 4);
    EXPECT_NEAR(crateBody->velocity().x, crateExpected.x, 1e-3f);
    EXPECT_NEAR(crateBody->velocity().y, crateExpected.y, 1e-3f);
    EXPECT_EQ(sounds.count("explosion"), 1);
    EXPECT_EQ(particles.count("explosion"), 1);
}

TEST_F(ExplosionTest, ABlastWithoutBlowUpBangsAndShowsButPushesNothing) {
    floatingDoll();
    wd::Rigidbody* hip = doll()->hip->rigidbody;
    hip->setVelocity({1, 2, 0});
    Explosion blast;
    blast.position = hip->position() + wd::Vec3(-1, 0, 0);
    blast.blowForce = 300;
    blast.blowRadius = 40;
    blast.blowUp = false;
    blast.detonate();
    // The old velocity survives untouched: with blowUp off the blast does not even stop the body
    // first.
    EXPECT_FLOAT_EQ(hip->velocity().x, 1);
    EXPECT_FLOAT_EQ(hip->velocity().y, 2);
    EXPECT_EQ(sounds.count("explosion"), 1);
    EXPECT_EQ(particles.count("explosion"), 1);
}

TEST_F(ExplosionTest, TheKitsPushEveryBodyByItsOffsetSoFartherBodiesFlyHarder) {
    play("Flat Test");
    engine.findSystem<wd::PhysicsWorld>()->setGravity({0, 0, 0});
    wd::GameObject* nearBox = box("Near", {10, 300, 0}, 1);
    wd::GameObject* farBox = box("Far", {14, 300, 0}, 1);
    driver.step(1);
    Explosion blast;
    blast.position = {8, 300, 0};
    blast.blowForce = 10;
    blast.blowRadius = 10;
    blast.push = Explosion::Push::ScaledOffset;
    blast.offsetScale = 1.5f;
    blast.clip.clear();
    // Just the two boxes are within 10 of the blast; the doll is far below. Each speed is offset
    // times force times scale, so offset 2 gives 30 and offset 6 gives 90, the reverse of a blast
    // that fades with distance.
    EXPECT_EQ(blast.pushBodies(), 2);
    EXPECT_NEAR(nearBox->getComponent<wd::Rigidbody>()->velocity().x, 2 * 10 * 1.5f, 1e-3f);
    EXPECT_NEAR(farBox->getComponent<wd::Rigidbody>()->velocity().x, 6 * 10 * 1.5f, 1e-3f);
}

TEST_F(ExplosionTest, AHardKnockFromABodySetsAnExplosiveOffOnceAndItVanishes) {
    play("Flat Test");
    Explosive* explosive = barrel({20, 1, 0});
    // Two crates that strike it in the same step: one blast, not two.
    box("Left", {18.2f, 1.2f, 0}, 3)->getComponent<wd::Rigidbody>()->setVelocity({60, 0, 0});
    // The barrel spans x 19 to 21 and the crates end at 18.7 and start at 21.3. Both gaps are 0.3
    // and both speeds 60, so the two hits arrive together.
    box("Right", {21.8f, 1.2f, 0}, 3)->getComponent<wd::Rigidbody>()->setVelocity({-60, 0, 0});
    int slowTimes = 0;
    explosive->onSlowTime.add([&] { ++slowTimes; });
    runFor(0.5);
    EXPECT_EQ(slowTimes, 1);
    EXPECT_EQ(sounds.count("explosion"), 1);
    EXPECT_FALSE(explosive->gameObject().activeSelf());
}

TEST_F(ExplosionTest, SlowBodiesAndTheGroundNeverSetItOff) {
    play("Flat Test");
    // Dropped hard onto the floor (bodiless), then leant on by a slow crate.
    Explosive* explosive = barrel({20, 12, 0});
    // The impact is far faster than the crates of the test above, yet the floor has no body and so
    // cannot trigger the barrel.
    explosive->rigidbody->setVelocity({0, -80, 0});
    runFor(1.0);
    box("Leaning", {22.5f, 1, 0}, 3)->getComponent<wd::Rigidbody>()->setVelocity({-2, 0, 0});
    runFor(1.0);
    EXPECT_EQ(sounds.count("explosion"), 0);
    EXPECT_TRUE(explosive->gameObject().activeSelf());
    // A direct call needs no knock. The second call comes before the first blast has been stepped
    // through and must not start another.
    explosive->BlowUp();
    explosive->BlowUp();
    runFor(0.2);
    EXPECT_EQ(sounds.count("explosion"), 1) << "BlowUp starts one blast however often it is called";
}
