/*
 * Gives physics tests an engine with a world and driver, and helpers that build a fixed ground
 * line or dynamic boxes and balls. A test places objects, calls steps() to advance time and then
 * reads transforms and bodies.
 */
#pragma once
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace wd::test {

// A fresh engine with a physics world, stepped 50 times a second, one step per frame.
class PhysicsTest : public ::testing::Test {
protected:
    // This must equal the driver's frame time below; otherwise a frame could run no physics step
    // or several.
    PhysicsTest() : physics(engine.emplaceSystem<PhysicsWorld>()) { Time::setFixedDeltaTime(0.02f); }

    GameObject* ground(float y = 0, float halfWidth = 100) {
        GameObject* g = GameObject::create("Ground");
        // Without a Rigidbody the line stays fixed.
        g->addComponent<EdgeCollider>(std::vector<Vec2>{{-halfWidth, y}, {halfWidth, y}});
        return g;
    }
    GameObject* box(const std::string& name, Vec3 at, Vec3 size = Vec3(1), float mass = 1) {
        GameObject* g = GameObject::create(name);
        g->transform().setPosition(at);
        g->addComponent<BoxCollider>(size);
        g->addComponent<Rigidbody>()->setMass(mass);
        return g;
    }
    GameObject* ball(const std::string& name, Vec3 at, float radius = 0.5f, float mass = 1) {
        GameObject* g = GameObject::create(name);
        g->transform().setPosition(at);
        g->addComponent<CircleCollider>(radius);
        g->addComponent<Rigidbody>()->setMass(mass);
        return g;
    }
    void steps(int n) { driver.step(n); }

    // Members are initialised in this order: physics comes out of engine and driver is built on
    // it, so engine has to stay first.
    Engine engine;
    PhysicsWorld& physics;
    HeadlessDriver driver{engine, 0.02};
};

} // namespace wd::test
