#pragma once
// A gameplay scene on a flat test level that holds the hazards a test places, with the sounds and
// effects they ask for recorded.
#include "core/GameFixture.h"
#include "support/RecordingEffects.h"
#include "content/LevelBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "props/PropRegistry.h"

#include <string>

namespace wdtest {

class HazardFixture : public GameFixture {
protected:
    // Plays a flat floor (top at y = 0, walls at x = -40 and 160) holding `objects` (level data
    // entries: type, position, angle, settings); the doll stands at (0, 2.15). PREGAME_READY after.
    GameController* playWith(const nlohmann::json& objects, const std::string& doll = {}) {
        nlohmann::json level = {{"levelID", 900},
                                {"levelName", "Hazard Test"},
                                {"meanScore", 100000},
                                {"ground",
                                 {{{"type", "box"}, {"center", {60, -1}}, {"size", {200, 2}}},
                                  {{"type", "box"}, {"center", {-41, 199}}, {"size", {2, 402}}},
                                  {{"type", "box"}, {"center", {161, 199}}, {"size", {2, 402}}}}},
                                {"objects", objects},
                                {"noVehicleSpawn", {0, 2.15}},
                                {"vehicleSpawn", {0, 2.5}},
                                {"xBound", {-40, 160}},
                                {"yBound", {-2, 40}},
                                {"mapViewCamPos", {60, 15}},
                                {"mapViewCamSize", 30},
                                {"placers", nlohmann::json::array()}};
        levelTemplate = content::makeLevelTemplate(level, "hazard test level");
        content::bootGame(catalogue);
        hub()->levelPrefab = levelTemplate;
        hub()->currentPlayMode = PlayMode::Normal;
        gc = content::buildGameplayScene();
        driver.step(1);
        return gc;
    }
    // The level's object number `index` (objects are named by type and position in the list).
    static wd::GameObject* placed(const std::string& type, int index) {
        return wd::GameObject::find(type + std::to_string(index));
    }
    template <class T>
    static T* placedComponent(const std::string& type, int index) {
        wd::GameObject* o = placed(type, index);
        return o ? o->getComponentInChildren<T>(true) : nullptr;
    }
    // A hazard built straight from the registry, outside any level.
    static wd::GameObject* spawn(const std::string& type, wd::Vec3 at, const nlohmann::json& settings = nlohmann::json::object(),
                                 float angle = 0) {
        return wd::instantiate(PropRegistry::instance().prefab(type, settings, "test " + type), at, wd::rotationZ(angle));
    }
    static wd::GameObject* box(const std::string& name, wd::Vec3 at, float mass, wd::Vec2 size = {1, 1}) {
        wd::GameObject* o = wd::GameObject::create(name);
        o->transform().setPosition(at);
        o->addComponent<wd::Rigidbody>()->setMass(mass);
        o->addComponent<wd::BoxCollider>(wd::Vec3(size, 1));
        return o;
    }
    // Lifts the doll to `at` and launches it with no push.
    void launchDollAt(wd::Vec3 at) {
        doll()->transform().setPosition(at);
        driver.step(1);
        gc->startSimulate(0);
    }

    std::shared_ptr<LevelTemplate> levelTemplate;
    RecordingSounds sounds;
    RecordingParticles particles;
};

} // namespace wdtest
