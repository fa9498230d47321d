/*
 * Checks the menu's crash demo and the triggers that slow time or raise an event. The trigger
 * tests call onTriggerEnter directly with a plain box collider, so no real contact has to be
 * simulated. The demo test wires a doll, a vehicle and three explosives by hand, then follows the
 * time scale through start, slow motion and return.
 */
#include "core/GameFixture.h"
#include "ui/PhysicVisualMenu.h"
#include "core/SlowTimeOnHit.h"
#include "core/Vehicle.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace wdtest;

namespace {

class MenuDemoTest : public GameFixture {
protected:
    // The physics world is added before a test body runs, so it is there when colliders and bodies
    // are created.
    MenuDemoTest() { engine.emplaceSystem<wd::PhysicsWorld>(); }
    wd::Collider& visitor() {
        wd::GameObject* o = wd::GameObject::create("Visitor");
        return *o->addComponent<wd::BoxCollider>();
    }
};

} // namespace

TEST_F(MenuDemoTest, TheSlowMotionTriggerActsOnceWithItsTwoStages) {
    auto* trigger = wd::GameObject::create("SlowZone")->addComponent<SlowTimeOnHit>();
    int raised = 0;
    trigger->onSlow.add([&] { ++raised; });
    wd::Collider& other = visitor();
    trigger->onTriggerEnter(other);
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 0.1f);
    // The physics step shrinks with the time scale: 1/60 s * 0.1 = 1/600 s.
    EXPECT_FLOAT_EQ(wd::Time::fixedDeltaTime(), 1.0f / 600.0f);
    // By 0.65 s the first stage is over and the second, much slower one has taken hold.
    driver.advanceSeconds(0.65);
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 0.004f);
    trigger->onTriggerEnter(other);
    trigger->onTriggerEnter(other);
    EXPECT_EQ(raised, 1) << "touched again, it does nothing";
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 0.004f);
    // One-second frames cover the long wait in few steps.
    driver.setFrameSeconds(1.0);
    driver.advanceSeconds(100);
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(wd::Time::fixedDeltaTime(), 1.0f / 60.0f);
}

TEST_F(MenuDemoTest, TheEjectTriggerRaisesItsEventOnce) {
    auto* trigger = wd::GameObject::create("EjectZone")->addComponent<EjectOnHit>();
    int raised = 0;
    trigger->onEject.add([&] { ++raised; });
    wd::Collider& other = visitor();
    trigger->onTriggerEnter(other);
    trigger->onTriggerEnter(other);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(trigger->slowing);
}

TEST_F(MenuDemoTest, TheDemoCrashSetsUpItsDollVehicleAndOneExplosive) {
    content::bootGame(catalogue);
    wd::GameObject* root = wd::GameObject::create("PhysicVisualMenu");
    // The root stays inactive while its fields are filled, so the demo's set-up finds the doll,
    // vehicle and explosives when the root is switched on.
    root->setActive(false);
    auto* demo = root->addComponent<PhysicVisualMenu>();
    Doll* d = wd::instantiate(catalogue.dolls[0]->prefab, &root->transform())->getComponent<Doll>();
    wd::GameObject* cart = wd::GameObject::create("Cart", &root->transform());
    auto* vehicle = cart->addComponent<Vehicle>();
    vehicle->prefix = "Car";
    demo->doll = d;
    demo->vehicle = vehicle;
    for (int i = 0; i < 3; ++i) demo->tnts.emplace_back(wd::GameObject::create("TNT" + std::to_string(i), &root->transform()));
    root->setActive(true);
    EXPECT_EQ(d->partBreakForce, 6000000);
    EXPECT_EQ(d->partJointBreakForce, 160000000);
    EXPECT_FALSE(d->allowSound);
    EXPECT_EQ(vehicle->breakForce, 20000);
    EXPECT_EQ(d->savedPrefix, "Car");
    EXPECT_EQ(d->transform().localPosition(), wd::Vec3(-100, -15, 0));
    int active = 0;
    // Each active explosive adds 1, so the sum is the number left switched on out of three.
    for (auto& t : demo->tnts) active += t->activeSelf();
    EXPECT_EQ(active, 1);
    demo->startSimulate();
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 10);
    EXPECT_FALSE(d->hip->rigidbody->isKinematic());
    demo->SlowTime();
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 1);
    // SlowTime works in two stages as well: the scale drops from 10 to 1 at once, and to 0.005
    // within the next 0.15 s.
    driver.advanceSeconds(0.15);
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 0.005f);
    demo->NormalTime();
    EXPECT_FLOAT_EQ(wd::Time::fixedDeltaTime(), 0.02f);
}
