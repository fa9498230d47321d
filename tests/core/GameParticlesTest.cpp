/*
 * Checks timed effects, blood splats, bleeding stumps and the replay of effects on a running
 * gameplay scene. makeScene creates the effects manager and starts the game; a test then asks for
 * effects and counts the ones still living with alive(). Time moves only when the driver steps, at
 * 1/60 s a frame, so lifetimes are checked as frame counts. Effects age in game time, which means
 * the time scale changes how many frames they last.
 */
#include "GameFixture.h"
#include "core/BloodSpatterSurface.h"
#include "core/GameEffects.h"
#include "core/GameParticlesManager.h"
#include "core/RunReplay.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "progression/PlayerPersistentData.h"
#include "replay/ReplayManager.h"

using namespace wdtest;

namespace {

class GameParticlesTest : public GameFixture {
protected:
    GameParticlesManager* particles = nullptr;
    // The manager is created before play(), so it already exists when the scene is built and its
    // first frame runs.
    void makeScene() {
        particles = GameParticlesManager::create();
        play();
    }
    // An entry can stay in the list after its effect is gone, so the size of the list is not the
    // number of living effects; entries whose get() is null are skipped.
    size_t alive() {
        size_t n = 0;
        for (auto& r : particles->instantiatedPaticles) n += r.get() != nullptr;
        return n;
    }
    // Frames of 1/60 s of unscaled time.
    void frames(int n) { driver.step(n); }
};

} // namespace

TEST_F(GameParticlesTest, EffectsLiveTheirGameTimeAndANewRunClearsThem) {
    makeScene();
    EXPECT_EQ(Hook<IGameParticles>::peek(), particles);
    // One second against the dust's two: after 66 frames, or 1.1 s, this effect has ended and the
    // dust remains.
    particles->showParticle("explosion", wd::Vec3(1, 2, 0), 1.0f);
    particles->showDustParticle(wd::Vec3(3, 0, 0)); // 2 s
    EXPECT_EQ(alive(), 2u);
    frames(66); // 1.1 s
    EXPECT_EQ(alive(), 1u);

    // Added so that the new run has to clear effects of different ages, the older dust and this
    // fresh one.
    particles->showGearParticle(wd::Vec3(0, 0, 0));
    gc->startNewGame(0, -1, -1);
    EXPECT_EQ(alive(), 0u) << "every effect of the last run goes at once";
    EXPECT_TRUE(particles->instantiatedPaticles.empty());
    // The handles are empty at once, but the child list is checked only after a frame, when the
    // destroyed objects have left it.
    frames(1);
    EXPECT_TRUE(particles->transform().children().empty());
}

TEST_F(GameParticlesTest, StoppedTimeHoldsEffectsAndSlowMotionLengthensThem) {
    makeScene();
    wd::GameObject* effect = particles->showParticle("sparks", wd::Vec3(0, 5, 0), {}, nullptr, 1.0f);
    ASSERT_TRUE(effect);
    auto* sparks = effect->getComponentInChildren<wd::ParticleSystem>();
    // Uses up 0.1 s of the effect's one second and lets particles appear, since front() below
    // needs at least one.
    frames(6);
    const auto before = sparks->particles().front().position;
    wd::Time::setTimeScale(0);
    frames(300); // five seconds paused
    EXPECT_EQ(alive(), 1u);
    EXPECT_EQ(sparks->particles().front().position, before) << "particles stand still";

    wd::Time::setTimeScale(0.5f);
    frames(96); // 1.6 s real = 0.8 s game, with the 0.1 s before: still short of its second
    EXPECT_EQ(alive(), 1u);
    // Another 0.4 s real is 0.2 s of game time, 1.1 s in all, so the effect's second is over.
    frames(24);
    EXPECT_EQ(alive(), 0u);
    // The time scale is global state, so it is put back for the tests that follow.
    wd::Time::setTimeScale(1);
}

TEST_F(GameParticlesTest, UnknownEffectsAndTheBloodSettingShowNothing) {
    makeScene();
    EXPECT_EQ(particles->showParticle("no such effect", wd::Vec3(0), {}, nullptr, 1), nullptr);
    EXPECT_EQ(particles->showParticle("", wd::Vec3(0), {}, nullptr, 1), nullptr);
    PlayerPersistentData::gInstance()->setBlood(false);
    EXPECT_EQ(particles->showParticle("Blood", wd::Vec3(0), {}, nullptr, 3), nullptr);
    particles->showDustParticle(wd::Vec3(0));
    EXPECT_NE(particles->showParticle("sparks", wd::Vec3(0), {}, nullptr, 1), nullptr) << "dust and sparks stay";
    // Only the dust and the sparks count: the refused requests left no entries behind.
    EXPECT_EQ(alive(), 2u);
    PlayerPersistentData::gInstance()->setBlood(true);
    EXPECT_NE(particles->showParticle("Blood", wd::Vec3(0), {}, nullptr, 3), nullptr);
    // Blood must be on again by now, because this loop expects an effect for each name.
    for (const std::string& name : GameEffects::names())
        EXPECT_NE(particles->showParticle(name, wd::Vec3(0), {}, nullptr, 1), nullptr) << name;
}

TEST_F(GameParticlesTest, SplatsGrowByATenthOfTheirTemplateUpToTwice) {
    makeScene();
    auto* holder = wd::GameObject::create("BloodHolder");
    auto* ps = holder->addComponent<wd::ParticleSystem>();
    ps->startColor = wd::Color::bytes(150, 8, 16);
    auto* surface = holder->addComponent<BloodSpatterSurface>();
    surface->spatter = {{10, [](wd::GameObject&) {}}};
    frames(1);
    // The template's scale of 10 sets the figures below: growth of 1 for each hit, and no more
    // growth once 20 is reached.
    EXPECT_FLOAT_EQ(surface->baseSize.x, 10);
    // The splat list is static and may hold splats from elsewhere, so the counts are compared with
    // this one.
    const size_t before = BloodSpatterSurface::splats().size();
    wd::ParticleCollisionEvent hit;
    hit.intersection = wd::Vec3(5, 1, 0);
    surface->OnParticleCollision(hit);
    ASSERT_EQ(BloodSpatterSurface::splats().size(), before + 1);
    wd::GameObject* splat = BloodSpatterSurface::splats().back();
    float scale = splat->transform().localScale().x;
    // The first size varies by a fifth around 7, so it may fall anywhere from 5.6 to 8.4.
    EXPECT_GE(scale, 7 * 0.8f - 1e-4f);
    EXPECT_LE(scale, 7 * 1.2f + 1e-4f);
    // From that first size it takes 12 to 15 hits to reach 20; the rest of the 40 show that growth
    // stops. The limit is tested before growing, so the last step may pass 20 but stays under 21:
    // 19.6 becomes 20.6.
    for (int i = 0; i < 40; ++i) {
        hit.intersection = wd::Vec3(5.2f, 1.1f, 0); // within the 0.5 spacing
        surface->OnParticleCollision(hit);
        const float next = splat->transform().localScale().x;
        if (scale < 20) EXPECT_NEAR(next - scale, 1.0f, 1e-4f) << "a tenth of the template's scale";
        else EXPECT_FLOAT_EQ(next, scale) << "no growth past twice the template";
        scale = next;
    }
    EXPECT_GE(scale, 20);
    EXPECT_LT(scale, 21);
    EXPECT_EQ(BloodSpatterSurface::splats().size(), before + 1);
    hit.intersection = wd::Vec3(6, 1, 0);
    surface->OnParticleCollision(hit);
    EXPECT_EQ(BloodSpatterSurface::splats().size(), before + 2) << "farther than the spacing: a new splat";
}

TEST_F(GameParticlesTest, AStumpBleedsForThreeSecondsFollowingThePart) {
    makeScene();
    auto* stump = wd::GameObject::create("Chest")->addComponent<DollPart>();
    auto* torn = wd::GameObject::create("Head")->addComponent<DollPart>();
    torn->transform().setPosition(wd::Vec3(0, 1.5f, 0));
    torn->jointAnchor = wd::Vec3(0, -0.5f, 0); // the neck: one unit above the chest's centre
    frames(1);
    particles->showTearParticle("BloodTear", torn, stump);
    // The last child is the effect spawned most recently. There must be at least one child when
    // this is called.
    auto newest = [&] { return particles->transform().children().back()->position(); };
    EXPECT_NEAR(newest().y, 1.0f, 1e-4f);
    // The stump is thrown across the screen and turned over: the spurts follow its joint end.
    stump->transform().setPosition(wd::Vec3(40, -3, 0));
    // The half turn flips the joint end from one unit above the stump's centre to one below, so
    // spurts are expected at y = -3 - 1 = -4.
    stump->transform().setAngleZ(180);
    // A wait of 0.04 s rounds up to three frames, so by now a spurt has been spawned at the new
    // place.
    frames(3);
    EXPECT_NEAR(newest().x, 40, 1e-3f);
    EXPECT_NEAR(newest().y, -4, 1e-3f);
    frames(170); // 2.9 s: still bleeding
    EXPECT_GE(alive(), 15u) << "a spurt every 0.04 s (each frame wait at 60 frames a second), each for 1 s";
    frames(12); // past 3 s: no new spurts; the last ones fade within their second
    const size_t after = alive();
    frames(62);
    EXPECT_LT(alive(), after);
    EXPECT_EQ(alive(), 0u);
}

TEST_F(GameParticlesTest, ARecordedRunNotesEachEffectAndItsReplayPlaysItAgainAtItsMoment) {
    makeScene();
    gc->startSimulate(0.5f);
    // Thirty frames put the explosion 0.5 s into the run, the time its event must carry.
    driver.step(30);
    particles->showParticle("explosion", wd::Vec3(4, 2, 0), 1.5f);
    driver.step(10);
    std::shared_ptr<const Replay> replay = RunReplay::stopRecording(*gc);
    ASSERT_TRUE(replay);
    const ReplayEvent* noted = nullptr;
    // The parameter is one string joined by bars: the effect's name, its position, three numbers
    // that are zero for this call, and its duration. Empty events are passed over.
    for (const auto& e : replay->Events)
        if (e && e->MethodName == "showParticle" &&
            e->MethodParameter == ReplayParameter(wd::SharedString("explosion|4|2|0|0|0|0|1.5")))
            noted = &*e;
    ASSERT_NE(noted, nullptr);
    EXPECT_NEAR(noted->Time, 0.5f, 0.02f);

    // Removes the original explosion, so that one found later can only come from the replay.
    particles->ResetParticles();
    auto explosions = [&] {
        return std::count_if(particles->instantiatedPaticles.begin(), particles->instantiatedPaticles.end(),
                             [](auto& r) { return r.get() && r->transform().position() == wd::Vec3(4, 2, 0); });
    };
    ReplayManager* player = gc->replayManager.get();
    player->SetReplay(replay);
    player->Play(true);
    driver.step(25); // 0.42 s: not yet
    EXPECT_EQ(explosions(), 0);
    // Now 35 frames or 0.58 s in, past the recorded 0.5 s.
    driver.step(10);
    EXPECT_EQ(explosions(), 1) << "the explosion came back at its moment";
}
