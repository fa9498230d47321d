/*
 * Puts the props that move, push or bounce through physics steps and measures what they do to
 * crates and to the doll. Props listed for playWith are part of the level and are found again by
 * type and list index, while others are spawned beside it. Some effects need a run under way, so
 * those tests call startSimulate first, and resetSimulate has to bring the glove and the wall back
 * to their starting state. Most results are ranges or tolerances on speed, angle or position,
 * because they come out of the simulation.
 */
#include "HazardFixture.h"
#include "core/DollPart.h"
#include "platform/base/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "props/Boxing.h"
#include "props/BrickWall.h"
#include "props/Fan.h"
#include "props/Pendulum.h"
#include "props/PistonVer2.h"
#include "props/Saw.h"
#include "props/Spikes.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace wdtest;

namespace {

class MoversTest : public HazardFixture {
protected:
    wd::Rigidbody* bodyOf(wd::GameObject* o) { return o->getComponent<wd::Rigidbody>(); }
};

} // namespace

TEST_F(MoversTest, ASawWithNoSideTurnsEitherWayAtRandomAndDragsWhatTouchesItAlongItsTurn) {
    playWith(nlohmann::json::array());
    std::set<int> sides;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // Seeding before each spawn makes the twelve picks repeatable. The set then has to hold
        // both directions and no leftover 0.
        wd::Random::seed(seed);
        sides.insert(spawn("Saw", {0, 100, 0}, {{"rotateSide", 0}})->getComponent<Saw>()->rotateSide);
    }
    EXPECT_EQ(sides, (std::set<int>{-1, 1}));

    // A crate laid on the blade's top: a counter-clockwise blade carries it left, a clockwise one right.
    for (int side : {1, -1}) {
        Saw* saw = spawn("Saw", {20, 5, 0}, {{"rotateSide", side}, {"diameter", 3}})->getComponent<Saw>();
        // With radius 1.5 the blade's top is at 6.5, and the crate's underside is at 7.1 - 0.5 =
        // 6.6, so it drops only 0.1 onto the blade.
        wd::GameObject* crate = box("Crate", {20, 7.1f, 0}, 1);
        const float bladeBefore = saw->rotator->transform().localAngleZ();
        runFor(0.3);
        // Multiplying by side lets one inequality serve both directions: for side -1 the angle
        // falls, and -1 times a negative turn is positive again. The crate's check below works the
        // same way, a speed of -1 for side 1 and +1 for side -1 both giving -1.
        EXPECT_GT(float(side) * wd::wrapAngle180(saw->rotator->transform().localAngleZ() - bladeBefore), 0) << side;
        EXPECT_LT(float(side) * bodyOf(crate)->velocity().x, -0.5f) << side;
        saw->gameObject().destroy();
        crate->destroy();
        // Both objects must be gone before the next round builds at the same spot.
        driver.step(1);
    }
}

TEST_F(MoversTest, ASawCutsADollPartOnEveryStepOfTheContact) {
    // The doll is chosen before playWith, since that call builds the scene it stands in.
    useDoll(dollSettings(), hipOnly());
    playWith({{{"type", "Saw"}, {"position", {20, 5}}, {"settings", {{"diameter", 3}, {"rotateSide", 1}}}}});
    launchDollAt({20, 7.2f, 0});
    int hits = 0;
    doll()->hip->OnHit.add([&](int damage, DollPart*) {
        ++hits;
        EXPECT_GT(damage, doll()->minDamage);
    });
    driver.stepUntil([&] { return hits > 0; }, 120);
    ASSERT_GT(hits, 0);
    // The first contact may already have counted more than one hit, so the ten steps are measured
    // from here.
    const int before = hits;
    for (int step = 0; step < 10; ++step) {
        // Keep it dragged round the blade's edge, pressed on it.
        const wd::Vec3 toSaw = glm::normalize(wd::Vec3(20, 5, 0) - doll()->hip->transform().position());
        // This is toSaw turned a quarter turn. With the hip straight above the saw, toSaw is (0,
        // -1) and along is (-1, 0), to the left, which is the way the top of a counter-clockwise
        // blade moves.
        const wd::Vec3 along(toSaw.y, -toSaw.x, 0);
        doll()->hip->rigidbody->setVelocity(toSaw * 1.0f + along * 3.0f);
        driver.step(1);
    }
    // Exactly one hit per step: a missed contact or a doubled report both fail.
    EXPECT_EQ(hits - before, 10);
}

TEST_F(MoversTest, PistonVer2StrokesInAWholeNumberOfStepsKeepsItsSpeedInRangeAndPausesMidStroke) {
    // The stroke is counted in fixed steps, so the step length is set before the piston exists.
    // The figures 22 and 3/22 below hold only for 60 steps a second.
    wd::Time::setFixedDeltaTime(1.0f / 60.0f);
    playWith(nlohmann::json::array());
    wd::GameObject* root = spawn("PistonVer2", {20, 10, 0}, {{"time", 0.5}, {"speed", 1}, {"delay", 0.1}, {"amount", 3}});
    PistonVer2* piston = root->getComponent<PistonVer2>();
    EXPECT_EQ(piston->strokeSteps(), 22) << "0.5 / (1/3 + 1) * 60 = 22.5, to the even 22";
    // Speeds are held within 1 to 10. The second call also leaves the piston at 1, the speed it
    // was spawned with, so the 22-step stroke still applies afterwards.
    piston->SetSpeed(12);
    EXPECT_FLOAT_EQ(piston->GetSpeed(), 10);
    piston->SetSpeed(-4);
    EXPECT_FLOAT_EQ(piston->GetSpeed(), 1);

    wd::Transform& ram = root->findChild("Ram")->transform();
    // Stops on the first step that lowers the ram, which is why the count of moving steps starts
    // at 1 and not 0.
    driver.stepUntil([&] { return ram.position().y < 10 - 1e-4f; }, 200);
    int moving = 1;
    float last = ram.position().y;
    // Advances one step and counts it only if the ram went down by more than 1e-4, so steps spent
    // paused or at rest are left out. Each counted step must cover 3/22, about 0.136.
    auto next = [&] {
        driver.step(1);
        const float y = ram.position().y;
        if (y < last - 1e-4f) {
            ++moving;
            EXPECT_NEAR(last - y, 3.0f / 22.0f, 1e-3f) << "every step of the stroke the same length, pause or not";
        }
        last = y;
    };
    bool paused = false;
    // The guard ends the loop if the ram sticks, and the count after it then fails instead of the
    // test hanging.
    for (int guard = 0; moving < 22 && guard < 100; ++guard) {
        // The pause comes at the tenth of 22 moving steps, so the stroke has to resume with its
        // twelve remaining steps at full length, not start over or catch up.
        if (moving == 10 && !paused) {
            paused = true;
            piston->Pause();
            next(); // the step already under way
            const float held = ram.position().y;
            driver.step(15);
            EXPECT_FLOAT_EQ(ram.position().y, held) << "the ram holds still while paused";
            piston->Continue();
        }
        next();
    }
    EXPECT_EQ(moving, 22);
    EXPECT_NEAR(ram.position().y, 10 - 3, 1e-3f);
    driver.step(3);
    EXPECT_NEAR(ram.position().y, 10 - 3, 1e-3f) << "a rest at full stroke";
}

TEST_F(MoversTest, AGlovePunchesOnlyTheFirstDollPartThatTouchesItInARun) {
    // Facing left, towards the doll.
    playWith({{{"type", "Boxing"}, {"position", {6, 3}}, {"angle", 180}, {"settings", {{"punchForce", 200}}}}});
    Boxing* glove = placedComponent<Boxing>("Boxing", 0);
    ASSERT_NE(glove, nullptr);
    // Without gravity the doll flies level at the glove instead of dropping to the floor on the
    // way.
    engine.findSystem<wd::PhysicsWorld>()->setGravity({0, 0, 0});
    gc->startSimulate(0);
    for (auto& [name, part] : doll()->parts) part->rigidbody->setVelocity({6, 0, 0});
    driver.stepUntil([&] { return !glove->canActive; }, 240);
    ASSERT_FALSE(glove->canActive);
    // The body the glove took as its target, kept here to compare after the later contacts.
    wd::Rigidbody* punched = glove->savedRB;
    ASSERT_NE(punched, nullptr);
    // Read at the moment of contact, so the drop in velocity measured 0.05 s later is the punch at
    // work.
    const float vxBefore = punched->velocity().x;
    runFor(0.05);
    EXPECT_LT(punched->velocity().x, vxBefore - 1) << "thrown back off the glove";
    // The rest of the doll piles in: no further punches.
    for (auto& [name, part] : doll()->parts) part->rigidbody->setVelocity({6, 0, 0});
    runFor(1.0);
    // One sound and an unchanged savedRB together show that the later contacts were ignored, not
    // merely silent.
    EXPECT_EQ(sounds.count("punch"), 1);
    EXPECT_EQ(glove->savedRB, punched);
    gc->resetSimulate();
    driver.step(1);
    EXPECT_TRUE(glove->canActive);
}

TEST_F(MoversTest, SteamLiftsLightAndHeavyBodiesAlikeAndAFanTurnsAsItsSpeedSays) {
    playWith({{{"type", "Steam"}, {"position", {20, 0}}, {"settings", {{"windForce", 30}, {"height", 30}}}},
              {{"type", "Steam"}, {"position", {30, 0}}, {"settings", {{"windForce", 30}, {"height", 30}}}},
              {{"type", "Fan"}, {"position", {60, 10}}, {"settings", {{"speed", 3}}}}});
    wd::GameObject* light = box("Light", {20, 3, 0}, 1);
    wd::GameObject* heavy = box("Heavy", {30, 3, 0}, 20);
    runFor(0.5);
    EXPECT_GT(bodyOf(light)->velocity().y, 1);
    // Masses 1 and 20 end within 0.05 of each other, so the lift acts as an acceleration. The same
    // plain force on both would leave the heavy box with a twentieth of the light one's gain.
    EXPECT_NEAR(bodyOf(light)->velocity().y, bodyOf(heavy)->velocity().y, 0.05f);

    Fan* fan = placedComponent<Fan>("Fan", 2);
    ASSERT_NE(fan, nullptr);
    // The motor runs at -100 degrees a second per unit of speed: 3 gives -300, and -6 gives 600
    // the other way.
    EXPECT_FLOAT_EQ(fan->joint->motor().targetVelocity, -300);
    wd::Rigidbody* blades = fan->gameObject().findChild("Blades")->getComponent<wd::Rigidbody>();
    runFor(1.0);
    // The motor's target is in degrees and the body's spin in radians, hence the conversion: -300
    // degrees is about -5.24 radians a second. The second of running before it gives the blades
    // time to reach that speed.
    EXPECT_NEAR(blades->angularVelocity().z, -300 * wd::kDegToRad, 0.2f);
    fan->SetSpeed(-6);
    EXPECT_FLOAT_EQ(fan->joint->motor().targetVelocity, 600);
    runFor(1.0);
    EXPECT_NEAR(blades->angularVelocity().z, 600 * wd::kDegToRad, 0.4f);
}

TEST_F(MoversTest, ABrickWallHoldsUntilTheLaunchScattersAndStandsAgainAfterTheReset) {
    playWith({{{"type", "BrickWall"}, {"position", {20, 0}}, {"settings", {{"columns", 2}, {"rows", 6}}}}});
    BrickWall* wall = placedComponent<BrickWall>("BrickWall", 0);
    ASSERT_NE(wall, nullptr);
    // The number of bricks is not columns times rows: 2 by 6 gives 9, not 12, so new settings need
    // a new figure here.
    ASSERT_EQ(wall->rigids.size(), 9u);
    // A copy taken while the wall still stands, used both to measure the scatter and to check the
    // return.
    const std::vector<wd::Vec3> home = wall->basePosition;
    // Until the launch the bricks are kinematic, so neither gravity nor a knock can move them. The
    // launch frees them at once, before any step has run.
    EXPECT_TRUE(wall->rigids[0]->isKinematic());
    gc->startSimulate(0);
    EXPECT_FALSE(wall->rigids[0]->isKinematic());
    // From x = 10 at 30 units a second the ram reaches the wall at 20 in about a third of a
    // second, well inside the one-second run.
    box("Ram", {10, 2, 0}, 30, {2, 3})->getComponent<wd::Rigidbody>()->setVelocity({30, 0, 0});
    runFor(1.0);
    float moved = 0;
    for (size_t i = 0; i < home.size(); ++i) moved = std::max(moved, glm::length(wall->rigids[i]->position() - home[i]));
    EXPECT_GT(moved, 1) << "the bricks scatter";
    EXPECT_GT(sounds.count("brick"), 0);
    // The ram goes first, so that it does not lie where the bricks have to stand again.
    wd::GameObject::find("Ram")->destroy();
    gc->resetSimulate();
    driver.step(1);
    for (size_t i = 0; i < home.size(); ++i) {
        EXPECT_NEAR(wall->rigids[i]->position().x, home[i].x, 1e-3f);
        EXPECT_NEAR(wall->rigids[i]->position().y, home[i].y, 1e-3f);
    }
}

TEST_F(MoversTest, BouncersThrowBackWithTheSameStrengthWhateverTheSpeed) {
    useDoll(dollSettings(), hipOnly());
    playWith({{{"type", "Bouncy"}, {"position", {20, 4}}, {"settings", {{"force", 30}, {"mass", 2}}}},
              {{"type", "Bouncy"}, {"position", {30, 12}}, {"settings", {{"force", 30}, {"mass", 2}}}},
              {{"type", "BounceWhenHit"}, {"position", {0, 12}}, {"settings", {{"force", 100}}}},
              {{"type", "SpeedUp"}, {"position", {50, 0.25}}, {"settings", {{"boost", 15}}}}});
    float peak[2] = {0, 0};
    wd::Rigidbody* balls[2] = {bodyOf(placed("Bouncy", 0)), bodyOf(placed("Bouncy", 1))};
    for (int step = 0; step < 120; ++step) {
        driver.step(1);
        // Keeps each ball's greatest upward speed. Both start at rest and fall first, so that peak
        // belongs to a bounce.
        for (int i = 0; i < 2; ++i) peak[i] = std::max(peak[i], balls[i]->velocity().y);
    }
    // The throw is force over mass, 30 / 2 = 15, whatever the speed of the landing.
    EXPECT_NEAR(peak[0], 30.0f / 2, 0.6f);
    EXPECT_NEAR(peak[1], peak[0], 0.6f) << "the higher drop springs up no faster";

    // The doll flung up at the bumper comes back down hard.
    gc->startSimulate(0);
    // Climbing from 2.15 to the bumper at 12 under a gravity of 19.62 leaves about sqrt(25² - 2 *
    // 19.62 * 9.85) = 15.4 units a second, so the doll is still rising fast when it hits.
    doll()->hip->rigidbody->setVelocity({0, 25, 0});
    driver.stepUntil([&] { return sounds.count("bounce") > 0; }, 120);
    ASSERT_EQ(sounds.count("bounce"), 1);
    EXPECT_LT(doll()->hip->rigidbody->velocity().y, -3) << "thrown back down off the bumper";

    // A crate sliding over the pad gains its boost.
    wd::GameObject* crate = box("Sled", {45, 0.5f, 0}, 1);
    wd::Collider* sledCollider = crate->getComponent<wd::Collider>();
    // With no friction the sled keeps its 5 until the pad and its gain after it, so the final
    // speed is 5 + 15 = 20.
    sledCollider->setFriction(0);
    bodyOf(crate)->setVelocity({5, 0, 0});
    runFor(1.2);
    EXPECT_NEAR(bodyOf(crate)->velocity().x, 20, 1.0f);
}

TEST_F(MoversTest, APendulumSwingsItsArcAndHoldsWhilePaused) {
    playWith({{{"type", "Pendulum"}, {"position", {20, 20}}, {"settings", {{"amplitude", 45}, {"period", 2}}}}});
    Pendulum* pendulum = placedComponent<Pendulum>("Pendulum", 0);
    ASSERT_NE(pendulum, nullptr);
    float low = 0, high = 0;
    // The steps have to span at least one 2-second period, or one end of the swing would never be
    // seen.
    for (int step = 0; step < 150; ++step) {
        driver.step(1);
        // Wrapped so that the left side counts as negative: 315 degrees becomes -45.
        const float a = wd::wrapAngle180(pendulum->transform().angleZ());
        low = std::min(low, a);
        high = std::max(high, a);
    }
    EXPECT_NEAR(high, 45, 1);
    EXPECT_NEAR(low, -45, 1);
    pendulum->Pause();
    // One step passes after the pause before the angle is taken as the one to hold.
    driver.step(1);
    const float held = pendulum->transform().angleZ();
    driver.step(20);
    EXPECT_FLOAT_EQ(pendulum->transform().angleZ(), held);
}

// The higher the fall onto the points, the deeper the stab; a part left lying there is pricked
// every half second; a crate on them hurts nobody and the spikes hold it like a floor.
TEST_F(MoversTest, SpikesStabAsHardAsAPartFallsOnThemAndPrickItWhileItLies) {
    useDoll(dollSettings(), hipOnly());
    const nlohmann::json bed = {{"width", 6}, {"spikeHeight", 1}, {"sharpness", 2}};
    playWith({{{"type", "Spikes"}, {"position", {20, 0}}, {"settings", bed}},
              {{"type", "Spikes"}, {"position", {60, 0}}, {"settings", bed}}});
    Spikes* spikes = placedComponent<Spikes>("Spikes", 0);
    ASSERT_NE(spikes, nullptr);
    const struct { float x, drop; } falls[] = {{20, 2}, {60, 10}};
    int firstStab[2] = {0, 0};
    std::vector<int> hits;
    for (int i = 0; i < 2; ++i) {
        // The reset comes before the list is cleared, so pricks from the first doll's stay on the
        // spikes cannot pass for the second fall's stab.
        gc->resetSimulate();
        driver.step(1);
        hits.clear();
        launchDollAt({falls[i].x, 1.5f + falls[i].drop, 0});
        auto listen = doll()->hip->OnHit.add([&](int damage, DollPart*) { hits.push_back(damage); });
        driver.stepUntil([&] { return !hits.empty(); }, 200);
        ASSERT_FALSE(hits.empty()) << falls[i].drop;
        // One more step is taken and the largest hit kept, since the first report need not be the
        // hardest of the landing.
        driver.step(1);
        firstStab[i] = *std::max_element(hits.begin(), hits.end());
        // Free fall: the part strikes at about sqrt(2 g h), and the stab is at least that blow's.
        const float speed = std::sqrt(2 * 19.62f * falls[i].drop);
        // A drop of 2 lands at about 8.9 and a drop of 10 at about 19.8. Only 80 per cent of that
        // is asked for, 7.1 and 15.8, to leave room for the real distance fallen and the size of a
        // step.
        EXPECT_GE(firstStab[i], spikes->stabDamage(*doll()->hip, speed * 0.8f)) << falls[i].drop;
        // The second round adds its own listener, and with both attached every hit would be
        // recorded twice. The second one stays on for the prick counts below.
        if (i == 0) doll()->hip->OnHit.remove(listen);
    }
    EXPECT_GT(firstStab[1], firstStab[0]);
    runFor(1.0);
    // Counting starts after a second of settling. Two seconds at one prick each half second make
    // 4, give or take one at the edges.
    const size_t lying = hits.size();
    runFor(2.0);
    EXPECT_NEAR(double(hits.size() - lying), 4.0, 1.0)
        << "pricks while it lies on the points " << doll()->hip->transform().position().x << ","
        << doll()->hip->transform().position().y;
    // A prick does the damage of a stab at speed 1, however hard the part first landed.
    EXPECT_EQ(hits.back(), spikes->stabDamage(*doll()->hip, 1));

    // Dropped on the first bed, at x = 20. The doll's last fall was on the other one, at 60.
    wd::GameObject* crate = box("Crate", {20, 4, 0}, 5);
    runFor(1.0);
    EXPECT_GT(crate->transform().position().y, 1.0f) << "rests on the points";
    EXPECT_LT(glm::length(bodyOf(crate)->velocity()), 0.5f);
}
