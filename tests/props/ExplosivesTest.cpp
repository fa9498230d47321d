/*
 * Drives barrels, TNT and meteor showers through launches, resets and game ends in a simulated
 * level, and judges them by active flags, positions and counts of sounds and particles. Each test
 * loads its props with playWith, starts a run, lets time pass with runFor and then looks at the
 * outcome. The counts accumulate across runs, so several tests take a reading first and compare
 * later readings with it.
 */
#include "HazardFixture.h"
#include "core/Explosive.h"
#include "core/GameLayers.h"
#include "platform/physics/Collider.h"
#include "props/MeteorShower.h"
#include "props/TNT.h"

using namespace wdtest;

namespace {

class ExplosivesTest : public HazardFixture {};

// The object must have a rigid body; there is no null check.
float speedOf(wd::GameObject* o) { return glm::length(o->getComponent<wd::Rigidbody>()->velocity()); }

} // namespace

TEST_F(ExplosivesTest, ADollLeaningOnABarrelLeavesItButACarFasterThanItsTriggerForceSetsItOff) {
    playWith({{{"type", "ExplosiveBarrel"}, {"position", {1.6, 1.0}}, {"settings", {{"triggerForce", 20}, {"blowForce", 400}}}}});
    gc->startSimulate(0);
    runFor(2.0);
    wd::GameObject* barrel = placed("ExplosiveBarrel", 0);
    ASSERT_NE(barrel, nullptr);
    EXPECT_TRUE(barrel->activeSelf()) << "the doll's touches are far below the trigger force";
    EXPECT_EQ(sounds.count("explosion"), 0);

    wd::GameObject* car = box("Car", {9, 1.0f, 0}, 40, {3, 1.6f});
    car->setLayer(GameLayers::Vehicle);
    // From x = 9 at 30 units a second, the 7.4 units to the barrel's centre take about a quarter
    // of a second, well within the 0.6 that follow.
    car->getComponent<wd::Rigidbody>()->setVelocity({-30, 0, 0});
    runFor(0.6);
    EXPECT_FALSE(barrel->activeSelf());
    EXPECT_EQ(sounds.count("explosion"), 1);
    EXPECT_EQ(particles.count("explosion"), 1);
}

TEST_F(ExplosivesTest, ABarrelWithoutBlowUpBangsAndVanishesButPushesNothing) {
    playWith({{{"type", "ExplosiveBarrel"}, {"position", {20, 1.0}}, {"settings", {{"blowUp", false}, {"blowRadius", 10}}}}});
    gc->startSimulate(0);
    // Three units from the barrel and so inside the blast radius of 10: distance cannot be the
    // reason it stays still.
    wd::GameObject* neighbour = box("Neighbour", {23, 0.5f, 0}, 2);
    runFor(1.0);
    // Falls 4 units at 40 a second, so it hits after about 0.1 seconds.
    box("Hammer", {20, 5, 0}, 10)->getComponent<wd::Rigidbody>()->setVelocity({0, -40, 0});
    runFor(0.3);
    EXPECT_FALSE(placed("ExplosiveBarrel", 0)->activeSelf());
    EXPECT_EQ(sounds.count("explosion"), 1);
    EXPECT_LT(speedOf(neighbour), 0.5f) << "no push reaches the crate next to it";
}

TEST_F(ExplosivesTest, TNTIsUntouchableBeforeTheLaunchExplodesDuringTheRunAndIsBackForTheNext) {
    playWith({{{"type", "TNT"}, {"position", {20, 1.0}}, {"angle", 10}, {"settings", {{"triggerForce", 15}}}}});
    TNT* tnt = placedComponent<TNT>("TNT", 0);
    ASSERT_NE(tnt, nullptr);
    EXPECT_TRUE(tnt->rigid->isKinematic());
    EXPECT_TRUE(tnt->col->isTrigger());
    // Before the launch a falling crate passes straight through it.
    wd::GameObject* dropped = box("Dropped", {20, 8, 0}, 2);
    // The crate covers the 7 units down to the TNT in under a quarter of a second, so 0.6 gives it
    // time to pass through.
    dropped->getComponent<wd::Rigidbody>()->setVelocity({0, -30, 0});
    runFor(0.6);
    EXPECT_TRUE(tnt->gameObject().activeSelf());
    EXPECT_EQ(sounds.count("explosion"), 0);
    // Taken away so that it cannot touch the TNT once the launch makes it solid.
    dropped->destroy();

    // The second round shows that a reset restores a charge that can explode again, not merely a
    // visible object.
    for (int run = 1; run <= 2; ++run) {
        gc->startSimulate(0);
        EXPECT_FALSE(tnt->rigid->isKinematic());
        EXPECT_FALSE(tnt->col->isTrigger());
        // Starts 8 units to the left at 40 a second and arrives after about 0.2 seconds.
        box("Hammer", {12, 1.0f, 0}, 10)->getComponent<wd::Rigidbody>()->setVelocity({40, 0, 0});
        runFor(0.6);
        EXPECT_FALSE(tnt->gameObject().activeSelf()) << "run " << run;
        // The count is not cleared between rounds, so it equals the round number.
        EXPECT_EQ(sounds.count("explosion"), run);
        gc->resetSimulate();
        driver.step(1);
        EXPECT_TRUE(tnt->gameObject().activeSelf());
        EXPECT_NEAR(tnt->transform().position().x, 20, 1e-3f);
        EXPECT_NEAR(tnt->transform().position().y, 1, 1e-3f);
        // The level placed it at 10 degrees, so the reset has to restore the rotation as well as
        // the position.
        EXPECT_NEAR(tnt->transform().angleZ(), 10, 1e-2f);
        EXPECT_TRUE(tnt->rigid->isKinematic());
        // Looked up by name because the box was made without keeping a pointer; the null check
        // covers a reset that has already removed it. A leftover hammer could disturb the next
        // round.
        for (wd::GameObject* o : {wd::GameObject::find("Hammer")})
            if (o) o->destroy();
    }
}

TEST_F(ExplosivesTest, MeteorsFallOnlyDuringTheRunAndAResetClearsTheOnesStillFalling) {
    playWith({{{"type", "MeteorShower"}, {"position", {30, 40}}, {"settings", {{"numSpawn", 4}}}}});
    MeteorShower* shower = placedComponent<MeteorShower>("MeteorShower", 0);
    ASSERT_NE(shower, nullptr);
    runFor(3.0);
    EXPECT_EQ(shower->fallingMeteors(), 0u) << "none before the launch";
    EXPECT_EQ(particles.count("meteor"), 0);

    gc->startSimulate(0);
    runFor(1.6);
    // Something must be in the air at this moment, or the check after the reset would prove
    // nothing.
    ASSERT_GT(shower->fallingMeteors(), 0u);
    gc->resetSimulate();
    driver.step(1);
    EXPECT_EQ(shower->fallingMeteors(), 0u) << "the reset takes them out of the sky";
    // Read after the reset, so any later explosion would have to come from a meteor that survived
    // it.
    const int blastsAtReset = sounds.count("explosion");
    runFor(3.0);
    EXPECT_EQ(sounds.count("explosion"), blastsAtReset) << "nothing falls into the next run";

    gc->startSimulate(0);
    runFor(3.0);
    EXPECT_GT(particles.count("meteor"), 0) << "meteors strike during the run";
    gc->endGame();
    driver.step(2);
    // Ending the game, unlike a reset, may leave meteors in flight. Those may still land, each
    // with at most one explosion, which is the bound checked below.
    const size_t afterEnd = shower->fallingMeteors();
    const int explosionsAtEnd = sounds.count("explosion");
    runFor(3.0);
    EXPECT_LE(shower->fallingMeteors(), afterEnd) << "none are dropped after the end";
    EXPECT_LE(sounds.count("explosion") - explosionsAtEnd, int(afterEnd));
}

// A shower with a duration rains for that long after each launch and then clears, so a doll lying
// under it can come to rest; the next run rains again.
TEST_F(ExplosivesTest, AShowerWithADurationClearsThatLongAfterEachLaunch) {
    playWith({{{"type", "MeteorShower"}, {"position", {30, 40}}, {"settings", {{"numSpawn", 4}, {"duration", 3}}}}});
    MeteorShower* shower = placedComponent<MeteorShower>("MeteorShower", 0);
    ASSERT_NE(shower, nullptr);
    for (int run = 0; run < 2; ++run) {
        gc->startSimulate(0);
        // 2.5 seconds lies inside the duration of 3. The 4 seconds after it bring the run to 6.5,
        // leaving 3.5 for the last meteor to land.
        runFor(2.5);
        EXPECT_GT(shower->fallingMeteors(), 0u) << "run " << run << ": raining";
        runFor(4.0); // past the duration: what fell has landed
        EXPECT_EQ(shower->fallingMeteors(), 0u) << "run " << run << ": clear";
        // A steady particle count shows that no meteor struck unseen between two looks at the
        // falling count.
        const int meteorsSoFar = particles.count("meteor");
        runFor(3.0);
        EXPECT_EQ(particles.count("meteor"), meteorsSoFar) << "run " << run << ": nothing more falls";
        gc->resetSimulate();
        driver.step(1);
    }
}

// "Try again" plays the level the first run played: its own crates and barrels, knocked about or
// blown up, stand where the level put them, and one that was going off at the reset stays whole.
TEST_F(ExplosivesTest, AResetPutsTheLevelsOwnLooseBodiesBackAndCallsOffABlastUnderWay) {
    playWith({{{"type", "Crate"}, {"position", {20, 1.0}}, {"angle", 0}},
              {{"type", "ExplosiveBarrel"}, {"position", {30, 1.0}}},
              {{"type", "TNT"}, {"position", {40, 1.0}}},
              {{"type", "ExplosiveBarrel"}, {"position", {50, 1.0}}}});
    // The index is the place in the level's object list across all types, so the second barrel is
    // 3, not 1.
    const std::vector<std::pair<std::string, int>> bodies = {
        {"Crate", 0}, {"ExplosiveBarrel", 1}, {"TNT", 2}, {"ExplosiveBarrel", 3}};
    // Lets the bodies settle first, so the recorded positions are where they come to rest and not
    // the heights at which they were placed.
    runFor(1.0);
    std::vector<wd::Vec3> rest;
    for (auto [type, index] : bodies) rest.push_back(placed(type, index)->transform().position());

    gc->startSimulate(0);
    placed("Crate", 0)->getComponent<wd::Rigidbody>()->setVelocity({25, 15, 0});
    placed("ExplosiveBarrel", 1)->getComponent<Explosive>()->BlowUp();
    runFor(1.0);
    // This and the next assertion make sure the run really disturbed the level; otherwise finding
    // everything in place later would mean little.
    ASSERT_FALSE(placed("ExplosiveBarrel", 1)->activeSelf()) << "the first barrel went off in the run";
    ASSERT_GT(glm::length(placed("Crate", 0)->transform().position() - rest[0]), 2.0f) << "the crate was thrown";
    // The second barrel and the TNT are set off just before the reset: their blasts are still under way.
    placed("TNT", 2)->getComponent<Explosive>()->BlowUp();
    placed("ExplosiveBarrel", 3)->getComponent<Explosive>()->BlowUp();
    // No time passes between the two BlowUp calls and this reading, nor before the reset, so a
    // higher count later would mean that a blast outlived the reset.
    const int blasts = sounds.count("explosion");
    gc->resetSimulate();
    // Long enough for an uncancelled blast to be heard and for restored bodies to settle before
    // their speed is measured.
    runFor(2.0);
    EXPECT_EQ(sounds.count("explosion"), blasts) << "nothing of the run before goes off after the reset";
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    int i = 0;
    for (auto [type, index] : bodies) {
        wd::GameObject* o = placed(type, index);
        EXPECT_TRUE(o->activeSelf()) << type << index;
        EXPECT_LT(glm::length(o->transform().position() - rest[i]), 0.05f) << type << index << " stands where the level put it";
        EXPECT_LT(speedOf(o), 0.1f) << type << index;
        // The crate has no Explosive component, so the null test comes first and spares it the
        // blasting check.
        EXPECT_FALSE(o->getComponent<Explosive>() && o->getComponent<Explosive>()->blasting())
            << type << index << " is armed again";
        // Keeps the recorded positions in step with the list of bodies.
        ++i;
    }
    // And the next run blows the barrel up as the first did.
    gc->startSimulate(0);
    placed("ExplosiveBarrel", 1)->getComponent<Explosive>()->BlowUp();
    runFor(0.5);
    // Exactly one more: the barrel works again, and no blast held over from before the reset joins
    // it.
    EXPECT_EQ(sounds.count("explosion"), blasts + 1);
}
