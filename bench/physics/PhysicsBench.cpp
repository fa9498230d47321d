// The physics layer against plain Box2D on the same bodies: a 14-part sprung doll, a 10-part
// cart with motorised wheels and breakable welds, and 20 loose props on the ground, for 90 s of
// game time at 60 steps per second. `x_realtime` is game time over wall time; the ratio of the
// two benchmarks' times is the layer's overhead.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/physics/EdgeCollider.h"
#include "demos/PhysicsDemoObjects.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace wd;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSteps = 90 * 60;

// Ground with a wall at each end; the doll falls over and settles, the cart drives into the left
// wall and keeps pushing (its motors never rest), the props fall and settle.
void buildScene() {
    GameObject* ground = GameObject::create("Ground");
    ground->addComponent<EdgeCollider>(std::vector<Vec2>{{-40, 10}, {-40, 0}, {60, 0}, {60, 10}});
    DemoRagdoll doll = buildDemoRagdoll(Vec3(0, 2.0f, 0), 40);
    doll.parts.front()->addForce(Vec3(2, 0, 0), ForceMode::VelocityChange);
    buildDemoCart(Vec3(-20, 1.2f, 0), 10, 360, 200);
    buildDemoProps(Vec3(8, 0, 0), 20);
}

// A copy of every body, fixture and joint of `from` in a world of its own, with the joints'
// motors as they stand.
std::unique_ptr<b2World> cloneWorld(b2World& from) {
    auto to = std::make_unique<b2World>(from.GetGravity());
    std::map<const b2Body*, b2Body*> bodies;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.gravityScale = b->GetGravityScale();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        b2Body* c = to->CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.density = 0;
            c->CreateFixture(&fd);
        }
        b2MassData md;
        b->GetMassData(&md);
        c->SetMassData(&md);
        bodies[b] = c;
    }
    for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) {
        if (j->GetType() == e_revoluteJoint) {
            auto* r = static_cast<b2RevoluteJoint*>(j);
            b2RevoluteJointDef def;
            def.bodyA = bodies[r->GetBodyA()];
            def.bodyB = bodies[r->GetBodyB()];
            def.localAnchorA = r->GetLocalAnchorA();
            def.localAnchorB = r->GetLocalAnchorB();
            def.referenceAngle = r->GetReferenceAngle();
            def.enableLimit = r->IsLimitEnabled();
            def.lowerAngle = r->GetLowerLimit();
            def.upperAngle = r->GetUpperLimit();
            def.enableMotor = r->IsMotorEnabled();
            def.motorSpeed = r->GetMotorSpeed();
            def.maxMotorTorque = r->GetMaxMotorTorque();
            // Marks the doll's sprung joints (the cart's wheel motors have no limits).
            def.userData.pointer = r->IsLimitEnabled() ? 1 : 0;
            to->CreateJoint(&def);
        } else if (j->GetType() == e_weldJoint) {
            auto* w = static_cast<b2WeldJoint*>(j);
            b2WeldJointDef def;
            def.bodyA = bodies[w->GetBodyA()];
            def.bodyB = bodies[w->GetBodyB()];
            def.localAnchorA = w->GetLocalAnchorA();
            def.localAnchorB = w->GetLocalAnchorB();
            def.referenceAngle = w->GetReferenceAngle();
            to->CreateJoint(&def);
        }
    }
    return to;
}

// The layer's rule for a spring pressing a part that cannot move: it keeps the speed it has
// while a new one would ask for the same full-torque push.
bool heldOff(const b2RevoluteJoint& joint, float speed) {
    float turning = joint.GetJointSpeed();
    if (std::fabs(turning) > b2_angularSleepTolerance) return false;
    float push = joint.GetMotorTorque(1 / kStep);
    if (std::fabs(push) < 0.99f * joint.GetMaxMotorTorque()) return false;
    float before = joint.GetMotorSpeed() - turning, now = speed - turning;
    return before * push > 0 && now * push > 0 && std::fabs(now) >= 0.5f * std::fabs(before);
}

void setCounters(benchmark::State& state) {
    state.counters["x_realtime"] =
        benchmark::Counter(90.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PhysicsLayer(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        PhysicsWorld& physics = engine->emplaceSystem<PhysicsWorld>();
        buildScene();
        physics.step(kStep); // joints take hold and springs engage
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) physics.step(kStep);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    setCounters(state);
}

void BM_RawBox2D(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<b2World> raw;
        {
            Engine engine;
            PhysicsWorld& physics = engine.emplaceSystem<PhysicsWorld>();
            buildScene();
            physics.step(kStep);
            raw = cloneWorld(physics.box2d());
        }
        // The same spring drive the layer gives the doll's joints (target 0), written
        // against Box2D directly.
        std::vector<std::pair<b2RevoluteJoint*, float>> springs;
        for (b2Joint* j = raw->GetJointList(); j; j = j->GetNext())
            if (j->GetType() == e_revoluteJoint && j->GetUserData().pointer != 0)
                springs.push_back({static_cast<b2RevoluteJoint*>(j), 0.0f});
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            for (auto& [joint, target] : springs) {
                if (!joint->GetBodyA()->IsAwake() && !joint->GetBodyB()->IsAwake()) continue;
                float error = std::remainder(target - joint->GetJointAngle(), 2 * b2_pi);
                float speed = std::fabs(error) < 0.1f * b2_pi / 180 ? 0.0f : error / (3 * kStep);
                if (std::fabs(speed - joint->GetMotorSpeed()) > 0.01f && !heldOff(*joint, speed))
                    joint->SetMotorSpeed(speed);
            }
            raw->Step(kStep, 8, 3);
        }
        state.PauseTiming();
        raw.reset();
        state.ResumeTiming();
    }
    setCounters(state);
}

// The whole engine frame loop around the same scene (components, routines, fixed steps).
void BM_EngineFrames(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        engine->emplaceSystem<PhysicsWorld>();
        Time::setFixedDeltaTime(kStep);
        buildScene();
        HeadlessDriver driver(*engine, kStep);
        state.ResumeTiming();
        driver.step(kSteps);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    setCounters(state);
}

} // namespace

BENCHMARK(BM_RawBox2D)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PhysicsLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineFrames)->Unit(benchmark::kMillisecond)->MinTime(2.0);
