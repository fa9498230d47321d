#include "GameFixture.h"
#include "core/DollAnima.h"
#include "core/Kit.h"
#include "core/Vehicle.h"
#include "core/VehiclePart.h"
#include "core/VehicleWheel.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/PoseAnimator.h"

#include <limits>
#include <typeinfo>

using namespace wdtest;

namespace {

class VehicleContentTest : public GameFixture {
protected:
    // The physics step of a run in the game.
    VehicleContentTest() { wd::Time::setFixedDeltaTime(0.02f); }
    bool ordinary(Vehicle* v) { return typeid(*v) == typeid(Vehicle); }
    // A fresh run of the current vehicle with the doll in `pose`, launched at `power`; the vehicle
    // is built afresh by the reset, so it is looked up again afterwards.
    Vehicle* launchInPose(int pose, float power) {
        gc->resetSimulate();
        driver.step(1);
        while (doll()->currentPose != pose) gc->nextPose();
        driver.step(1);
        gc->startSimulate(power);
        return gc->currentVehicle.get();
    }
};

} // namespace

TEST_F(VehicleContentTest, EveryVehicleAndKitBuildsWithTheDollsPosesForIt) {
    play("Wall Test");
    ASSERT_GE(hub()->vehiclePoolPrefab.size(), 10u);
    ASSERT_EQ(hub()->kitPoolPrefab.size(), 3u);
    int special = 0;
    for (auto& item : hub()->vehiclePoolPrefab) {
        gc->createVehicle(item->id);
        Vehicle* v = gc->currentVehicle.get();
        ASSERT_NE(v, nullptr) << item->itemName;
        EXPECT_EQ(v->itemName, item->itemName);
        EXPECT_GE(v->parts.size(), 2u) << item->itemName;
        if (ordinary(v)) {
            int wheels = 0;
            for (VehiclePart* p : v->parts) wheels += dynamic_cast<VehicleWheel*>(p) != nullptr;
            EXPECT_GE(wheels, 2) << item->itemName;
        } else {
            ++special;
        }
        const int poses = DollAnima::poseTable().at(v->prefix);
        for (int i = 0; i < poses; ++i)
            EXPECT_TRUE(doll()->anima->anima->hasState(v->prefix + std::to_string(i))) << v->prefix << i;
        EXPECT_EQ(doll()->savedPrefix, v->prefix);
    }
    EXPECT_EQ(special, 4) << "a cannon, a saucer, a rocket and a ball";
    for (auto& item : hub()->kitPoolPrefab) {
        gc->createKit(item->id);
        Kit* kit = gc->currentKit.get();
        ASSERT_NE(kit, nullptr) << item->itemName;
        EXPECT_GT(kit->useCount, 0);
        ASSERT_NE(kit->gameObject().parent(), nullptr);
        EXPECT_EQ(kit->gameObject().parent()->name(), kit->partToAttach) << "sits on its body part";
    }
}

// The doll's poses leave its parts clear of its vehicle's: launched without power, nothing shoves
// the rider off or snaps a joint.
TEST_F(VehicleContentTest, EveryPoseSitsStillOnItsOrdinaryVehicle) {
    play("Wall Test");
    for (auto& item : hub()->vehiclePoolPrefab) {
        gc->createVehicle(item->id);
        if (!ordinary(gc->currentVehicle.get())) continue;
        const int poses = DollAnima::poseTable().at(gc->currentVehicle->prefix);
        for (int pose = 0; pose < poses; ++pose) {
            launchInPose(pose, 0);
            runFor(0.5);
            EXPECT_LT(glm::length(doll()->hip->rigidbody->velocity()), 2.5f) << item->itemName << " pose " << pose;
            EXPECT_EQ(gc->currentVehicle->totalBreaks, 0) << item->itemName << " pose " << pose;
            EXPECT_TRUE(doll()->holdVehicle()) << item->itemName << " pose " << pose;
        }
    }
}

// At full power into the wall every ordinary vehicle comes apart and scores, and the crash throws
// its rider: the doll rides it to the wall, then holds on to nothing and lies clear of what is
// left of the vehicle (pieces broken off may land anywhere).
TEST_F(VehicleContentTest, AFullPowerLaunchIntoTheWallBreaksEveryOrdinaryVehicleAndThrowsTheDoll) {
    play("Wall Test");
    for (auto& item : hub()->vehiclePoolPrefab) {
        gc->createVehicle(item->id);
        if (!ordinary(gc->currentVehicle.get())) continue;
        gc->resetSimulate();
        driver.step(1);
        gc->startSimulate(1);
        Vehicle* v = gc->currentVehicle.get();
        float reached = 0, rodeTo = 0;
        for (int i = 0; i < 30; ++i) {
            runFor(0.2);
            reached = std::max(reached, v->PartToPush()->transform().position().x);
            if (doll()->holdVehicle()) rodeTo = reached;
        }
        EXPECT_GE(v->totalBreaks, 1) << item->itemName;
        EXPECT_GT(gc->score.vehicleScore, 0) << item->itemName;
        EXPECT_GT(reached, 28) << item->itemName << " drove to the wall";
        EXPECT_GT(rodeTo, 28) << item->itemName << " kept its rider until the wall";
        EXPECT_FALSE(doll()->holdVehicle()) << item->itemName << " let its rider go";
        const wd::Vec3 hip = doll()->hip->transform().position();
        float gap = std::numeric_limits<float>::infinity();
        for (VehiclePart* part : v->parts)
            if (!part->cameOff())
                for (wd::Collider* c : part->gameObject().getComponents<wd::Collider>())
                    gap = std::min(gap, glm::length(c->closestPoint(hip) - hip));
        EXPECT_GT(gap, 2) << item->itemName << " threw its rider clear";
    }
}

namespace {

// Every doll of the catalogue, by id, for the tests that must hold for each of them.
std::vector<int> everyDoll() {
    std::vector<int> ids;
    for (auto& item : content::loadCatalogue(content::assetsDir()).dolls) ids.push_back(item->id);
    return ids;
}

class VehicleRiderTest : public VehicleContentTest, public ::testing::WithParamInterface<int> {};

} // namespace

// Whatever pose the player picks, and whichever doll rides, the ride keeps its rider to the wall at
// full power and lets go at the crash: a rider gripped by the feet alone must not tip off at the
// launch (the skateboard), nor one with its arms up stay seated through the crash (the bulldozer);
// a heavy doll must not tear out of its grip at the launch, nor a light one cling on at the wall.
TEST_P(VehicleRiderTest, EveryPoseRidesToTheWallAndLetsGoAtTheCrash) {
    play("Wall Test");
    for (auto& item : hub()->vehiclePoolPrefab) {
        gc->createDoll(GetParam());
        gc->createVehicle(item->id);
        if (!ordinary(gc->currentVehicle.get())) continue;
        const std::string rider = doll()->itemName + " on " + item->itemName;
        const int poses = DollAnima::poseTable().at(gc->currentVehicle->prefix);
        for (int pose = 0; pose < poses; ++pose) {
            Vehicle* v = launchInPose(pose, 1);
            ASSERT_EQ(doll()->id, GetParam());
            float rodeTo = 0;
            for (int i = 0; i < 30; ++i) {
                runFor(0.2);
                if (doll()->holdVehicle()) rodeTo = std::max(rodeTo, v->PartToPush()->transform().position().x);
            }
            EXPECT_GT(rodeTo, 28) << rider << " pose " << pose;
            EXPECT_FALSE(doll()->holdVehicle()) << rider << " pose " << pose << " let go at the crash";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDoll, VehicleRiderTest, ::testing::ValuesIn(everyDoll()));
