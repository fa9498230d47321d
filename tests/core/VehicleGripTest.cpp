/*
 * Puts the doll on a vehicle built from a hand-made template and follows its grips from the start
 * of the simulation, through an eject, to the engine stop. The seat goes into the catalogue before
 * the level is played, so that createVehicle(0) can make it. Vehicle and doll have to be in their
 * final place before startSimulate, because the grips are checked right after it.
 */
#include "GameFixture.h"
#include "core/Vehicle.h"
#include "core/VehiclePart.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Rigidbody.h"

using namespace wdtest;

namespace {

// A seat on a heavy body: something for the doll's hands, hip and feet to hold on to.
std::shared_ptr<ItemTemplate> seat() {
    auto item = std::make_shared<ItemTemplate>();
    item->itemName = "Seat";
    item->kind = SHOP_TYPE::VEHICLE;
    item->prefab = {"VEHICLE0", [](wd::GameObject& root) {
                        auto* v = root.addComponent<Vehicle>();
                        v->itemName = "Seat";
                        v->prefix = "Car";
                        // Scales the strength of the doll's grips: the test expects the first one
                        // to break at 2 x holderBreakForce.
                        v->holdMultiple = 2;
                        wd::GameObject* body = wd::GameObject::create("Body", &root.transform());
                        // Vehicle and doll are moved to the same point, so the body hangs 1.6
                        // below it and the doll comes to sit above.
                        body->transform().setLocalPosition({0, -1.6f, 0});
                        body->addComponent<wd::Rigidbody>()->setMass(40);
                        body->addComponent<wd::BoxCollider>(wd::Vec3(4, 1, 1));
                        body->addComponent<VehiclePart>();
                    }};
    return item;
}

class VehicleGripTest : public GameFixture {};

} // namespace

TEST_F(VehicleGripTest, TheDollGripsItsVehicleAndAnEjectStopsTheEngineAfterOneSecond) {
    catalogue.vehicles = {seat()};
    play("Flat Test");
    gc->createVehicle(0);
    Vehicle* vehicle = gc->currentVehicle.get();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_FALSE(doll()->pushStart->activeSelf()) << "no launch push on a vehicle";
    // Lift the pair clear of the floor so the grips can only find the seat.
    vehicle->transform().setPosition({0, 60, 0});
    doll()->transform().setPosition({0, 60, 0});
    driver.step(1);
    gc->startSimulate(0.5f);
    ASSERT_FALSE(doll()->holderJoints.empty());
    EXPECT_TRUE(doll()->holdVehicle());
    EXPECT_FLOAT_EQ(doll()->holderJoints[0]->breakForce(), 2 * doll()->holderBreakForce);
    EXPECT_TRUE(vehicle->running);
    EXPECT_TRUE(gc->ejectButton.visible);
    driver.step(2);
    EXPECT_EQ(doll()->state, DOLL_SIMULATE_STATE::ON_VEHICLE);
    gc->Eject();
    driver.step(2);
    EXPECT_FALSE(gc->ejectButton.visible) << "the eject button goes once no grip is left";
    EXPECT_TRUE(vehicle->running) << "the engine runs at least one second";
    // Four frames have already gone by since the start, two of them after the eject, so one more
    // second takes the engine past its one-second minimum.
    runFor(1.0);
    EXPECT_FALSE(vehicle->running);
}
