// The cost of the hazards. A full 90 s run of wreckdoll-sim on the level of thirty hazards of
// every kind (`x_realtime`: game time over wall time), and a meteor shower of 200 meteors against
// 200 plain falling bodies of the same size and mass in the physics layer: the ratio of the two
// is what the meteors' own behaviour (the contact rule, the blasts) adds.
#include "content/ContentPaths.h"
#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Prefab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "props/PropRegistry.h"
#include "support/TimedRuns.h"

#include <benchmark/benchmark.h>

namespace {

// Saws, pistons, fans, steam, gloves, bricks, bouncers, pads, pendulums, turrets, an arrow
// shower, explosives and a meteor shower, all running, and the doll on the buggy; rest does not
// end the run.
void BM_ThirtyHazardsFull90sRun(benchmark::State& state) {
    sim::RunDescription d;
    d.testLevel = "thirty";
    d.vehicle = "Buggy";
    d.power = 0.6;
    d.pose = 1;
    d.seed = 7;
    d.endOnRest = false;
    wdbench::playTimed(state, d);
}
BENCHMARK(BM_ThirtyHazardsFull90sRun)->Unit(benchmark::kMillisecond);

constexpr int kBodies = 200;
constexpr float kStep = 0.02f;
constexpr int kSteps = 250; // 5 s: every body falls, lands (a meteor explodes) and the rest settle

// 200 bodies on a grid high above a wide floor, falling from 20 to 74 units up.
template <class Make>
void fallOnto(benchmark::State& state, Make make) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<wd::Engine>();
        auto& world = engine->emplaceSystem<wd::PhysicsWorld>();
        world.setGravity({0, -19.62f, 0});
        wd::HeadlessDriver driver(*engine, kStep);
        wd::Time::setFixedDeltaTime(kStep);
        wd::Random::seed(3);
        wd::GameObject* floor = wd::GameObject::create("Floor");
        floor->transform().setPosition({0, -1, 0});
        floor->addComponent<wd::BoxCollider>(wd::Vec3(400, 2, 1));
        for (int i = 0; i < kBodies; ++i) make(wd::Vec3(float(i % 20) * 5 - 50, 20 + float(i / 20) * 6, 0));
        driver.step(1);
        state.ResumeTiming();
        driver.step(kSteps);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["bodies"] = kBodies;
}

void BM_MeteorShower200Meteors(benchmark::State& state) {
    const wd::Prefab meteor = PropRegistry::instance().prefab("Meteor", nlohmann::json::object(), "bench", "Meteor");
    fallOnto(state, [&](wd::Vec3 at) { wd::instantiate(meteor, at, wd::Quat(1, 0, 0, 0)); });
}
BENCHMARK(BM_MeteorShower200Meteors)->Unit(benchmark::kMillisecond);

// The same bodies without the meteor: a ball of the meteor's size, mass and start speed.
void BM_MeteorShower200PlainBodies(benchmark::State& state) {
    fallOnto(state, [](wd::Vec3 at) {
        wd::GameObject* ball = wd::GameObject::create("Ball");
        ball->transform().setPosition(at);
        auto* body = ball->addComponent<wd::Rigidbody>();
        body->setMass(4);
        body->setVelocity({0, -12, 0});
        ball->addComponent<wd::CircleCollider>(0.7f);
    });
}
BENCHMARK(BM_MeteorShower200PlainBodies)->Unit(benchmark::kMillisecond);

} // namespace
