// The hazard example of docs/how-the-game-is-put-together.md, read from the page itself, builds
// in a level as the page says: the docs cannot drift from what the registry accepts.
#include "content/ContentPaths.h"
#include "content/JsonFile.h"
#include "content/LevelBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/physics/PhysicsWorld.h"
#include "props/PropRegistry.h"
#include "props/Spikes.h"

#include <gtest/gtest.h>

TEST(DocsHazardExample, TheLevelObjectOfThePageBuildsItsHazard) {
    const std::string page = content::readTextFile(content::assetsDir() + "/../docs/how-the-game-is-put-together.md");
    // The marker ends with the opening backtick, so the JSON starts right after it. Rewording that
    // sentence on the page fails the test at the assertion below.
    const std::string marker = "Use it in a level: `";
    const size_t start = page.find(marker);
    ASSERT_NE(start, std::string::npos) << "the page no longer shows a level object";
    const size_t from = start + marker.size();
    // Takes everything up to the next backtick, so the example must be one inline code span.
    // Malformed JSON throws, which also fails the test.
    const nlohmann::json object = nlohmann::json::parse(page.substr(from, page.find('`', from) - from));
    ASSERT_EQ(object["type"], "Spikes");

    wd::Engine engine;
    // The physics system is added before the level is instantiated.
    engine.emplaceSystem<wd::PhysicsWorld>();
    // The level has only ground and required-looking settings of its own; its sole prop is the
    // page's object, added below.
    nlohmann::json level = nlohmann::json::parse(R"({
        "levelID": 901, "levelName": "Docs Example", "ground": [{"type": "box", "center": [0, -1], "size": [40, 2]}],
        "noVehicleSpawn": [0, 2], "vehicleSpawn": [0, 2], "xBound": [-20, 30], "yBound": [-2, 20],
        "mapViewCamPos": [0, 5], "placers": []})");
    level["objects"] = nlohmann::json::array({object});
    wd::GameObject* root = wd::instantiate(content::makeLevelTemplate(level, "docs example")->prefab);
    ASSERT_NE(root, nullptr);
    auto* spikes = root->getComponentInChildren<Spikes>();
    ASSERT_NE(spikes, nullptr);
    // Compared with the page's own number, so the example can be moved without editing the test.
    EXPECT_FLOAT_EQ(spikes->transform().position().x, object["position"][0].get<float>());
}
