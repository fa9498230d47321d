/*
 * Fires the doll from a field cannon and checks the shot's direction, speed, effects and when a
 * second shot is allowed. Both tests play a level with no objects, build the cannon from the
 * registry, launch the doll near it and step until the shot counter moves. Pushes go to every doll
 * part so that it travels as one body, while its motion is read from the hip alone.
 */
#include "HazardFixture.h"
#include "camera/IngameCamera.h"
#include "core/DollPart.h"
#include "platform/store/PreferenceStore.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "props/FieldCannon.h"

#include <cmath>

using namespace wdtest;

namespace {

class FieldCannonTest : public HazardFixture {
protected:
    FieldCannon* cannonAt(float x, const nlohmann::json& settings) {
        return spawn("FieldCannon", {x, 0, 0}, settings)->getComponentInChildren<FieldCannon>(true);
    }
    wd::Vec3 hipVelocity() { return doll()->hip->rigidbody->velocity(); }
    void moveDoll(wd::Vec3 velocity) {
        for (auto& [name, part] : doll()->parts) {
            part->rigidbody->setVelocity(velocity);
            part->rigidbody->setAngularVelocity({0, 0, 0});
        }
    }
};

} // namespace

TEST_F(FieldCannonTest, ADollDroppedIntoTheBarrelIsFiredOnceAlongItWithABangSmokeAndAPunch) {
    playWith(nlohmann::json::array());
    wd::Prefs::setInt("CameraPunch", 1);
    IngameCamera* camera = IngameCamera::create({0, 5, -10}, 9);
    for (const float elevation : {0.0f, 35.0f, 70.0f}) {
        SCOPED_TRACE("elevation " + std::to_string(elevation));
        // Each round has its own x (20, 55, 90), and its cannon is destroyed at the end, so one
        // round's cannon cannot catch the next round's doll.
        const float x = 20 + elevation;
        FieldCannon* cannon = cannonAt(x, {{"elevation", elevation}, {"shotSpeed", 45}});
        // Taken before the drop, so the checks below count only what this round adds.
        const int bangs = sounds.count("cannon"), smokes = particles.count("smoke");
        launchDollAt({x + 0.5f, 15, 0});
        driver.stepUntil([&] { return cannon->shots() > 0; }, 180);
        ASSERT_EQ(cannon->shots(), 1);
        driver.step(1);
        const wd::Vec3 v = hipVelocity();
        // The angle is rebuilt from the velocity: at elevation 35 a speed of 45 is about (36.9,
        // 25.8), and atan2 of that gives 35 again.
        EXPECT_NEAR(std::atan2(v.y, v.x) * wd::kRadToDeg, elevation, 2.0f) << "along the barrel";
        EXPECT_NEAR(glm::length(wd::Vec3(v.x, v.y, 0)), 45, 2.0f);
        EXPECT_EQ(sounds.count("cannon"), bangs + 1);
        EXPECT_EQ(particles.count("smoke"), smokes + 1);
        EXPECT_GT(camera->punch(), 0.5f);
        // However the doll comes down afterwards, that entry fired once.
        runFor(3);
        EXPECT_EQ(cannon->shots(), 1);
        gc->resetSimulate();
        driver.step(1);
        EXPECT_EQ(cannon->shots(), 0) << "reloaded with the level";
        cannon->gameObject().transform().root()->gameObject().destroy();
        driver.step(1);
    }
}

TEST_F(FieldCannonTest, ADollLeftInTheBarrelIsNotFiredAgainButOneThatComesBackAfterTheCoolDownIs) {
    playWith(nlohmann::json::array());
    engine.findSystem<wd::PhysicsWorld>()->setGravity({0, 0, 0});
    // A slow shot: the doll drifts through the barrel for longer than the cool-down.
    FieldCannon* cannon = cannonAt(20, {{"elevation", 0}, {"shotSpeed", 6}, {"coolDown", 1}});
    launchDollAt({12, 3.5f, 0});
    // The launch itself gives no push and gravity is off, so this velocity, set after it, is what
    // carries the doll into the barrel.
    moveDoll({6, 0, 0});
    driver.stepUntil([&] { return cannon->shots() > 0; }, 240);
    ASSERT_EQ(cannon->shots(), 1);
    driver.stepUntil([&] { return doll()->hip->rigidbody->position().x > 30; }, 600);
    EXPECT_EQ(cannon->shots(), 1) << "drifting on through the barrel is the same entry";
    // Back in through the muzzle: a new entry, long after the shot.
    moveDoll({-12, 0, 0});
    driver.stepUntil([&] { return cannon->shots() > 1; }, 240);
    ASSERT_EQ(cannon->shots(), 2);
    driver.step(1);
    EXPECT_NEAR(hipVelocity().x, 6, 0.5f) << "fired out along the barrel again";

    // Out of the muzzle and straight back in before the cool-down is over: no shot.
    runFor(0.4);
    // The doll has moved out for about 0.4 s at 6 (2.4 units) and now goes back for 0.3 s at 12
    // (3.6 units). That brings it past where it was fired, yet only about 0.7 s of the 1 s
    // cool-down has gone.
    moveDoll({-12, 0, 0});
    runFor(0.3);
    EXPECT_EQ(cannon->shots(), 2);
    // A shot would have turned the hip round to about +6.
    EXPECT_LT(hipVelocity().x, -10);
}
