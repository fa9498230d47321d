// The physics layer against plain Box2D on the same bodies. The main scene: a 14-part sprung
// doll, a 10-part cart with motorised wheels and breakable welds, and 20 loose props on the
// ground, for 90 s of game time at 60 steps per second. The scaling series: props dropped in a
// pile, dolls dropped side by side, and props lying asleep, each for 10 s. `x_realtime` is game
// time over wall time; the ratio of a layer benchmark's time to its raw twin's is the layer's
// overhead (scripts/bench-ratios prints them).
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/physics/FixedJoint.h"
#include "demos/PhysicsDemoObjects.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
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

// The scaling scenes, built through the layer (the raw twin clones them).
enum class Scene { Main, Pile, Dolls, Sleeping, Vehicle };

void buildGround(float left, float right) {
    GameObject* ground = GameObject::create("Ground");
    ground->addComponent<EdgeCollider>(std::vector<Vec2>{{left, 20}, {left, 0}, {right, 0}, {right, 20}});
}

GameObject* buildProp(int i, const Vec3& at) {
    GameObject* g = GameObject::create("Prop" + std::to_string(i));
    g->transform().setPosition(at);
    if (i % 2) g->addComponent<CircleCollider>(0.4f);
    else g->addComponent<BoxCollider>(Vec3(0.8f, 0.8f, 1));
    g->addComponent<Rigidbody>()->setMass(0.5f + 0.1f * float(i % 5));
    return g;
}

// A vehicle of `count` parts (chassis, two driven wheels, the rest panels on breakable welds),
// driven like the main scene's cart, pushing into a wall. The welds are made strong enough to
// hold: the layer still checks every one each step, and both sides keep the same bodies.
void buildVehicle(int count) {
    buildGround(-30, 30);
    DemoCart cart = buildDemoCart(Vec3(10, 1.2f, 0), count, 360, 200);
    for (Rigidbody* part : cart.parts)
        for (FixedJoint* weld : part->gameObject().getComponents<FixedJoint>()) {
            weld->setBreakForce(1e9f);
            weld->setBreakTorque(1e9f);
        }
}

void buildScaled(Scene scene, int count) {
    switch (scene) {
    case Scene::Main: buildScene(); break;
    case Scene::Pile:
        // Ten columns dropped into a pit ten props wide: they land on each other.
        buildGround(-6, 6);
        for (int i = 0; i < count; ++i)
            buildProp(i, Vec3(-5.4f + 1.2f * float(i % 10) + 0.05f * float((i / 10) % 3), 2 + 1.1f * float(i / 10), 0));
        break;
    case Scene::Dolls:
        buildGround(-4, 6 * float(count) + 4);
        for (int i = 0; i < count; ++i) {
            DemoRagdoll doll = buildDemoRagdoll(Vec3(6 * float(i), 3.0f, 0), 40);
            doll.parts.front()->addForce(Vec3(2, 0, 0), ForceMode::VelocityChange);
        }
        break;
    case Scene::Vehicle: buildVehicle(count); break;
    case Scene::Sleeping:
        buildGround(-2, 1.5f * float(count) + 2);
        for (int i = 0; i < count; ++i) buildProp(2 * i, Vec3(1.5f * float(i), 0.4f, 0)); // crates only
        break;
    }
}

constexpr int kScaledSteps = 10 * 60;

int timedSteps(Scene scene) { return scene == Scene::Main ? kSteps : kScaledSteps; }
// Untimed steps first: joints take hold; lying props settle and fall asleep.
int settleSteps(Scene scene) { return scene == Scene::Sleeping ? 240 : 1; }

// Bodies awake at the end of a run: the two sides should settle alike.
double awakeBodies(b2World& world) {
    int n = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) n += b->GetType() == b2_dynamicBody && b->IsAwake();
    return n;
}

void setCounters(benchmark::State& state, int steps) {
    state.counters["x_realtime"] =
        benchmark::Counter(double(steps) * kStep * double(state.iterations()), benchmark::Counter::kIsRate);
}

void layerRun(benchmark::State& state, Scene scene) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        PhysicsWorld& physics = engine->emplaceSystem<PhysicsWorld>();
        buildScaled(scene, count);
        for (int i = 0; i < settleSteps(scene); ++i) physics.step(kStep);
        state.ResumeTiming();
        for (int i = 0; i < timedSteps(scene); ++i) physics.step(kStep);
        state.PauseTiming();
        state.counters["awake"] = awakeBodies(physics.box2d());
        engine.reset();
        state.ResumeTiming();
    }
    setCounters(state, timedSteps(scene));
}

// The same spring drive the layer gives the doll's joints (target 0), written against Box2D
// directly.
struct RawSprings {
    explicit RawSprings(b2World& world) {
        // The doll's sprung joints are the limited ones (the cart's wheel motors have no limits).
        for (b2Joint* j = world.GetJointList(); j; j = j->GetNext())
            if (j->GetType() == e_revoluteJoint && static_cast<b2RevoluteJoint*>(j)->IsLimitEnabled())
                joints.push_back(static_cast<b2RevoluteJoint*>(j));
    }
    void drive() {
        for (b2RevoluteJoint* joint : joints) {
            if (!joint->GetBodyA()->IsAwake() && !joint->GetBodyB()->IsAwake()) continue;
            float error = std::remainder(0.0f - joint->GetJointAngle(), 2 * b2_pi);
            float speed = std::fabs(error) < 0.1f * b2_pi / 180 ? 0.0f : error / (3 * kStep);
            if (std::fabs(speed - joint->GetMotorSpeed()) > 0.01f && !heldOff(*joint, speed)) joint->SetMotorSpeed(speed);
        }
    }
    std::vector<b2RevoluteJoint*> joints;
};

// The layer's body rules: spin capped at 7 rad/s (before and after the step), and a body swept
// against other moving bodies for the steps in which it travels further than its own
// thickness. Left out for the sleeping props, where nothing moves and the rules never fire, so
// that side does the bare minimum.
struct RawBodyRules {
    static constexpr float kMaxSpin = 7;
    explicit RawBodyRules(b2World& world) {
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() != b2_dynamicBody) continue;
            float smallest = b2_maxFloat;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, b2Transform(b2Vec2(0, 0), b2Rot(0)), 0);
                smallest = std::min(smallest, std::min(box.GetExtents().x, box.GetExtents().y));
            }
            bodies.push_back({b, smallest == b2_maxFloat ? 0.5f : 2 * smallest});
        }
    }
    static void clampSpin(b2Body* body) {
        float w = body->GetAngularVelocity();
        if (std::fabs(w) > kMaxSpin) body->SetAngularVelocity(std::copysign(kMaxSpin, w));
    }
    void beforeStep() {
        for (auto& [body, thickness] : bodies) {
            if (!body->IsAwake()) continue;
            clampSpin(body);
            bool bullet = body->GetLinearVelocity().Length() * kStep > thickness;
            if (bullet != body->IsBullet()) body->SetBullet(bullet);
        }
    }
    void afterStep() {
        for (auto& [body, thickness] : bodies)
            if (body->IsAwake()) clampSpin(body);
    }
    std::vector<std::pair<b2Body*, float>> bodies;
};

// The raw side steps the very Box2D world the layer built and settled, once the layer has let
// go of it (no listener, Box2D's own filter): the same bodies, contacts and order, so the two
// sides start from one state and differ only by the layer's work.
void rawRun(benchmark::State& state, Scene scene) {
    const int count = int(state.range(0));
    b2ContactFilter plainFilter;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        PhysicsWorld& physics = engine->emplaceSystem<PhysicsWorld>();
        buildScaled(scene, count);
        for (int i = 0; i < settleSteps(scene); ++i) physics.step(kStep);
        b2World& raw = physics.box2d();
        raw.SetContactListener(nullptr);
        raw.SetContactFilter(&plainFilter);
        raw.SetAutoClearForces(true);
        RawSprings springs(raw);
        RawBodyRules rules(raw);
        if (scene == Scene::Sleeping) rules.bodies.clear();
        state.ResumeTiming();
        for (int i = 0; i < timedSteps(scene); ++i) {
            springs.drive();
            rules.beforeStep();
            raw.Step(kStep, 8, 3);
            rules.afterStep();
        }
        state.PauseTiming();
        state.counters["awake"] = awakeBodies(raw);
        engine.reset();
        state.ResumeTiming();
    }
    setCounters(state, timedSteps(scene));
}

void BM_RawBox2D(benchmark::State& state) { rawRun(state, Scene::Main); }
void BM_PhysicsLayer(benchmark::State& state) { layerRun(state, Scene::Main); }
void BM_RawPile(benchmark::State& state) { rawRun(state, Scene::Pile); }
void BM_LayerPile(benchmark::State& state) { layerRun(state, Scene::Pile); }
void BM_RawDolls(benchmark::State& state) { rawRun(state, Scene::Dolls); }
void BM_LayerDolls(benchmark::State& state) { layerRun(state, Scene::Dolls); }
void BM_RawSleeping(benchmark::State& state) { rawRun(state, Scene::Sleeping); }
void BM_RawVehicle(benchmark::State& state) { rawRun(state, Scene::Vehicle); }
void BM_LayerVehicle(benchmark::State& state) { layerRun(state, Scene::Vehicle); }
void BM_LayerSleeping(benchmark::State& state) { layerRun(state, Scene::Sleeping); }

// The whole engine frame loop around the main scene (components, routines, fixed steps).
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
    setCounters(state, kSteps);
}

} // namespace

// Each raw benchmark runs right before its layer twin, so the pair sees the same machine load.
BENCHMARK(BM_RawBox2D)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PhysicsLayer)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineFrames)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// A 20-part vehicle crashing into a wall, 10 s.
BENCHMARK(BM_RawVehicle)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LayerVehicle)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// A series interleaves the two sides count by count, so each pair runs under the same load.
int registerSeries(const char* raw, void (*rawFn)(benchmark::State&), const char* layer, void (*layerFn)(benchmark::State&),
                   std::initializer_list<int> counts) {
    for (int n : counts) {
        benchmark::RegisterBenchmark(raw, rawFn)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(layer, layerFn)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    return 0;
}
const int kSeries = registerSeries("BM_RawPile", BM_RawPile, "BM_LayerPile", BM_LayerPile, {1, 10, 50, 200}) +
                    registerSeries("BM_RawDolls", BM_RawDolls, "BM_LayerDolls", BM_LayerDolls, {1, 4, 14, 50}) +
                    registerSeries("BM_RawSleeping", BM_RawSleeping, "BM_LayerSleeping", BM_LayerSleeping, {1, 10, 100, 1000});
