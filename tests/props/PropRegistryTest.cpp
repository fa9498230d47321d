/*
 * Checks that a prop type added at run time works in a level like any other, and that settings
 * which break their declaration are refused with a message saying where. Both tests first add the
 * TestSpikes type to the shared registry. They then go through makeLevelTemplate, which turns
 * level data into a prefab, or through resolve, which checks one settings object without building
 * anything.
 */
#include "TestSpikes.h"

#include "content/JsonFile.h"
#include "content/LevelBuilder.h"
#include "core/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/physics/PhysicsWorld.h"
#include "props/PropRegistry.h"

#include <gtest/gtest.h>

namespace {

// Wraps the given objects in a small level that is otherwise valid, so a refusal can only come
// from the objects.
nlohmann::json levelWith(const nlohmann::json& objects) {
    nlohmann::json level = nlohmann::json::parse(R"({
        "levelID": 900, "levelName": "Registry Test", "ground": [{"type": "box", "center": [0, -1], "size": [40, 2]}],
        "noVehicleSpawn": [0, 2], "vehicleSpawn": [0, 2], "xBound": [-20, 20], "yBound": [-2, 20],
        "mapViewCamPos": [0, 5], "placers": []})");
    level["objects"] = objects;
    return level;
}

} // namespace

TEST(PropRegistry, ANewTypeIsItsOwnFilesPlusOneRegistrationLine) {
    // Each test adds the type itself, since either may run alone. When both run in one process the
    // registry gets it twice and has to accept that.
    PropRegistry::instance().add(testSpikesType());

    wd::Engine engine;
    // Added before the level is instantiated, so that the props' physics components have a world
    // to join.
    engine.emplaceSystem<wd::PhysicsWorld>();
    auto level = content::makeLevelTemplate(
        levelWith(nlohmann::json::parse(R"([{"type": "TestSpikes", "position": [4, 0.5], "angle": 90, "settings": {"count": 5}},
                                           {"type": "Crate", "position": [-3, 1]}])")),
        "registry-test.json");
    wd::GameObject* root = wd::instantiate(level->prefab);
    ASSERT_NE(root, nullptr);
    auto* spikes = root->getComponentInChildren<TestSpikes>();
    ASSERT_NE(spikes, nullptr);
    EXPECT_EQ(spikes->count, 5);
    EXPECT_FLOAT_EQ(spikes->sharpness, 0.5f) << "an omitted setting takes its declared default";
    EXPECT_FLOAT_EQ(spikes->transform().position().x, 4);
    EXPECT_NEAR(spikes->transform().angleZ(), 90, 0.01);
    // Compares pointers: the editor name and the type name must lead to the same entry, not to two
    // equal ones.
    EXPECT_EQ(PropRegistry::instance().findByEditorName("TEST_SPIKES"), PropRegistry::instance().find("TestSpikes"));
    EXPECT_TRUE(PropRegistry::instance().find("TestSpikes")->setting("count")->playerEditable);
}

TEST(PropRegistry, SettingsThatDoNotFitTheirDeclarationAreRefusedWithThePlace) {
    PropRegistry::instance().add(testSpikesType());
    struct Case {
        const char* type;
        const char* settings;
        const char* expected;
    };
    // Each case breaks a single rule. A count of 21 is one past the limit, 2.5 is a number but not
    // a whole one, and "3" shows that text is not converted.
    const Case cases[] = {
        {"NoSuchType", "{}", "unknown prop type \"NoSuchType\""},
        {"TestSpikes", R"({"cuont": 2})", "has no setting \"cuont\""},
        {"TestSpikes", R"({"count": 21})", "between 1 and 20"},
        {"TestSpikes", R"({"count": 2.5})", "whole number"},
        {"TestSpikes", R"({"count": "3"})", "must be a integer"},
        {"TestSpikes", R"({"sharpness": -0.1})", "between 0 and 1"},
        {"TestSpikes", R"({"hidden": 1})", "true or false"},
        {"Crate", R"({"size": [1]})", "pair of finite numbers"},
        {"Crate", R"({"color": "brown"})", "colour"},
        {"Crate", "[1, 2]", "settings must be an object"},
    };
    for (const Case& c : cases) {
        try {
            PropRegistry::instance().resolve(c.type, nlohmann::json::parse(c.settings), "levels/x.json: objects[2]");
            // Reached only when resolve returns without throwing. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << c.type << " " << c.settings << " was accepted";
        } catch (const PropSettingsError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the place.
            EXPECT_EQ(message.rfind("levels/x.json: objects[2]", 0), 0u) << message;
        }
    }
    // In a level file the same faults stop the level with a content error.
    EXPECT_THROW(content::makeLevelTemplate(levelWith(nlohmann::json::parse(R"([{"type": "Crate", "position": [0, 1],
                                                                                 "settings": {"mass": 0}}])")),
                                            "bad.json"),
                 content::ContentError);
}
