/*
 * Shoots arrows and blades at walls, crates, barrels and the doll, and checks what they stick to,
 * what they set off and when turrets and showers may fire. Single projectiles are spawned and shot
 * directly, while turrets and showers belong to the level and follow its run: nothing before the
 * launch, one volley during it, and a reset that clears the arrows and arms them again. Volleys
 * are judged by counting the arrows in the scene, so these tests depend on spent and reset arrows
 * being gone from it.
 */
#include "HazardFixture.h"
#include "core/DollPart.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "props/Arrow.h"
#include "props/ArrowShower.h"
#include "props/ArrowTurret.h"
#include "props/ExplodingBlade.h"

using namespace wdtest;

namespace {

class TurretsTest : public HazardFixture {
protected:
    // A fixed wall (level geometry) and a bodiless trigger zone in front of it.
    wd::GameObject* wall(const std::string& name, wd::Vec3 at, wd::Vec2 size, bool trigger = false) {
        wd::GameObject* o = wd::GameObject::create(name);
        o->transform().setPosition(at);
        o->addComponent<wd::BoxCollider>(wd::Vec3(size, 1))->setTrigger(trigger);
        return o;
    }
    template <class T>
    T* shoot(const std::string& type, wd::Vec3 at, float angle, const nlohmann::json& settings = nlohmann::json::object()) {
        T* projectile = spawn(type, at, settings, angle)->getComponent<T>();
        // Spawning only places the projectile, so the shot is started here, and the caller gets it
        // back already on its way.
        projectile->shoot();
        return projectile;
    }
    std::vector<Arrow*> arrows() { return engine.scene().findObjectsOfType<Arrow>(true); }
};

} // namespace

TEST_F(TurretsTest, AnArrowFliesThroughTriggerZonesAndSticksFastInLevelGeometry) {
    playWith(nlohmann::json::array());
    wall("Zone", {30, 5, 0}, {4, 4}, true);
    wall("Wall", {40, 5, 0}, {1, 8});
    Arrow* arrow = shoot<Arrow>("Arrow", {20, 5, 0}, 0);
    runFor(1.0);
    EXPECT_FALSE(arrow->flying);
    EXPECT_EQ(arrow->attachedName, "Wall");
    const wd::Vec3 stuck = arrow->transform().position();
    // The wall's near face is at 40 - 0.5 = 39.5, so the arrow ends at the wall. The trigger zone
    // covers 28 to 32, so an arrow stopped there would fail.
    EXPECT_GT(stuck.x, 37.5f);
    EXPECT_LT(stuck.x, 40.5f);
    runFor(1.0);
    EXPECT_NEAR(arrow->transform().position().x, stuck.x, 0.05f) << "it stays where it stuck, gravity or not";
    EXPECT_NEAR(arrow->transform().position().y, stuck.y, 0.05f);
    EXPECT_EQ(sounds.count("arrow_shot"), 1);
    EXPECT_EQ(sounds.count("arrow_hit"), 1);
}

TEST_F(TurretsTest, AnArrowInALooseCrateRidesWithIt) {
    playWith(nlohmann::json::array());
    wd::GameObject* crate = box("Crate", {30, 1, 0}, 2, {2, 2});
    runFor(0.5);
    Arrow* arrow = shoot<Arrow>("Arrow", {20, 1.2f, 0}, 0);
    runFor(0.4);
    ASSERT_EQ(arrow->attachedName, "Crate");
    // Taken once the arrow is fast in the crate. Only its length is compared later, because a
    // crate that tips turns the offset without changing how far apart the two are.
    const wd::Vec3 offset = arrow->transform().position() - crate->transform().position();
    EXPECT_GT(glm::length(crate->getComponent<wd::Rigidbody>()->velocity()), 1.0f) << "the hit shoves the crate";
    // A set speed replaces whatever shove the hit gave, so the ride is long enough to show an
    // arrow left behind.
    crate->getComponent<wd::Rigidbody>()->setVelocity({8, 0, 0});
    runFor(1.0);
    EXPECT_GT(crate->transform().position().x, 33);
    const wd::Vec3 after = arrow->transform().position() - crate->transform().position();
    EXPECT_NEAR(glm::length(after), glm::length(offset), 0.1f);
}

TEST_F(TurretsTest, AnArrowSetsABarrelOffAndGoesButABladeSticksInItAndBlowsASecondLater) {
    playWith({{{"type", "ExplosiveBarrel"}, {"position", {30, 1}}}, {{"type", "ExplosiveBarrel"}, {"position", {60, 1}}}});
    gc->startSimulate(0);
    shoot<Arrow>("Arrow", {20, 1, 0}, 0);
    runFor(0.5);
    EXPECT_FALSE(placed("ExplosiveBarrel", 0)->activeSelf());
    EXPECT_TRUE(arrows().empty()) << "the arrow is spent";
    EXPECT_EQ(sounds.count("explosion"), 1);

    ExplodingBlade* blade = shoot<ExplodingBlade>("ExplodingBlade", {55, 1, 0}, 0, {{"speed", 30}});
    // The blade is destroyed when it blows, after which the plain pointer must not be used. The
    // reference turns null instead, and that is what the last check reads.
    wd::Ref<ExplodingBlade> bladeRef(blade);
    driver.stepUntil([&] { return !blade->flying; });
    ASSERT_NE(blade->getComponent<wd::FixedJoint>(), nullptr);
    EXPECT_EQ(blade->getComponent<wd::FixedJoint>()->connectedBody(),
              placed("ExplosiveBarrel", 1)->getComponent<wd::Rigidbody>());
    // The two waits end 0.9 s and 1.1 s after the blade sticks, one on each side of the one-second
    // delay.
    runFor(0.9);
    EXPECT_EQ(sounds.count("explosion"), 1) << "not yet";
    runFor(0.2);
    EXPECT_EQ(sounds.count("explosion"), 2);
    EXPECT_EQ(bladeRef.get(), nullptr);
}

TEST_F(TurretsTest, ATurretTriggeredByAFootAimsEveryShotAtTheFootAndASecondPartStartsNothing) {
    playWith({{{"type", "ArrowTurret"}, {"position", {0, 40}}, {"settings", {{"zoneSize", {80, 80}}, {"arrowSpeed", 4}}}}});
    ArrowTurret* turret = placedComponent<ArrowTurret>("ArrowTurret", 0);
    ASSERT_NE(turret, nullptr);
    // With gravity off the doll drifts steadily upwards, so the foot is a moving target and an aim
    // kept from the first shot would go wrong.
    engine.findSystem<wd::PhysicsWorld>()->setGravity({0, 0, 0});
    launchDollAt({25, 45, 0});
    for (auto& [name, part] : doll()->parts) part->rigidbody->setVelocity({0, 3, 0});
    DollPart* foot = doll()->getPart("LeftFoot");
    DollPart* head = doll()->getPart("Head");
    // The handler is called directly and no step runs between the launch and this call, so the
    // foot is handed over before the physics can report another part.
    turret->onTriggerEnter(*foot->getComponent<wd::Collider>());
    std::vector<wd::Vec3> aims;
    std::vector<const Arrow*> seen;
    for (int frame = 0; frame < 200; ++frame) {
        // The head arrives in mid-volley. If the turret switched to it the aim check would fail,
        // and if it began a second volley the count would pass ten.
        if (frame == 10) turret->onTriggerEnter(*head->getComponent<wd::Collider>()); // during the volley
        driver.step(1);
        for (Arrow* arrow : arrows()) {
            // Each arrow is judged only in the frame it first appears, while the foot is still
            // about where it was when the shot was aimed.
            if (std::find(seen.begin(), seen.end(), arrow) != seen.end()) continue;
            seen.push_back(arrow);
            const wd::Vec3 from = turret->aimer->transform().position();
            wd::Vec3 toFoot = foot->transform().position() - from;
            toFoot.z = 0;
            // The dot product of two unit vectors is 1 when they point the same way. A tolerance
            // of 0.001 allows an error of about 2.5 degrees.
            EXPECT_NEAR(glm::dot(glm::normalize(toFoot), arrow->shootVector), 1.0f, 1e-3f) << "shot " << seen.size();
        }
    }
    EXPECT_EQ(seen.size(), 10u) << "one volley of ten";
    turret->onTriggerEnter(*foot->getComponent<wd::Collider>());
    runFor(1.0);
    // The first volley's arrows are still in the scene, so the number must stay at ten.
    EXPECT_EQ(arrows().size(), 10u) << "no second volley in the same run";

    gc->resetSimulate();
    driver.step(1);
    EXPECT_TRUE(arrows().empty()) << "the reset clears the arrows";
    EXPECT_TRUE(turret->canAttack);
    EXPECT_NEAR(turret->aimer->transform().localAngleZ(), 90, 1e-3f);
    // Before the launch the turret holds its fire.
    turret->onTriggerEnter(*doll()->getPart("Hip")->getComponent<wd::Collider>());
    // The reset has armed the turret again, so only the run not having started keeps it from
    // firing at the hip.
    runFor(1.0);
    EXPECT_TRUE(arrows().empty());
}

TEST_F(TurretsTest, AnArrowShowerHoldsItsFireOverADollPosingInItsZoneAndRainsOnceTheRunStarts) {
    playWith({{{"type", "ArrowShower"}, {"position", {0, 14}}, {"settings", {{"zoneDepth", 16}, {"arrowCount", 3}}}}});
    // The doll stands in the zone all this time, so a shower that ignored the state of the game
    // would have fired by now.
    runFor(2.0);
    EXPECT_TRUE(arrows().empty()) << "no arrows before the launch";
    gc->startSimulate(0);
    runFor(0.1);
    EXPECT_EQ(arrows().size(), 2u) << "the first round of two";
    runFor(1.5);
    // An arrowCount of 3 means three rounds of two arrows, which makes 6.
    EXPECT_EQ(arrows().size(), 6u) << "three rounds, then it is spent";
    for (Arrow* arrow : arrows()) EXPECT_NEAR(arrow->shootVector.y, -1, 1e-3f) << "they rain down";
    gc->resetSimulate();
    driver.step(1);
    EXPECT_TRUE(arrows().empty());
    EXPECT_TRUE(placedComponent<ArrowShower>("ArrowShower", 0)->canAttack);
}

// A reset in the middle of a volley ends it: no arrow rains on the doll posing for the next run.
TEST_F(TurretsTest, AResetCallsOffAnArrowShowersVolleyUnderWay) {
    playWith({{{"type", "ArrowShower"},
               {"position", {0, 14}},
               {"settings", {{"zoneDepth", 16}, {"arrowCount", 8}, {"delayShoot", 0.3}}}}});
    gc->startSimulate(0);
    // Rounds come at about 0 and 0.3 s, with the next due at 0.6, so 0.4 s falls between them and
    // finds 2 * 2 = 4 arrows.
    runFor(0.4);
    ASSERT_EQ(arrows().size(), 4u) << "two rounds of the eight have rained";
    gc->resetSimulate();
    driver.step(1);
    ASSERT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    // The six rounds left would need about 6 * 0.3 = 1.8 s, so a volley that survived the reset
    // would show itself within 3 s.
    runFor(3.0);
    EXPECT_TRUE(arrows().empty()) << "the rest of the volley never comes";
}
