/*
 * Loads the real content from the assets folder and checks what the rest of the game takes for
 * granted about it. Dolls and one level are instantiated from their prefabs in a bare engine with
 * physics, while level order, prices and language packs are checked on the loaded data alone. The
 * last test goes the other way and feeds the content builders small faulty JSON, expecting a
 * ContentError. Because the shipped files are the input, an edit to the assets can fail these
 * tests without any change to the code.
 */
#include "content/Catalogue.h"
#include "content/ContentPaths.h"
#include "content/DollBuilder.h"
#include "content/JsonFile.h"
#include "content/LevelBuilder.h"
#include "content/PropBuilder.h"
#include "core/Doll.h"
#include "core/DollAnima.h"
#include "core/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/PoseAnimator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using content::ContentError;

namespace {
// Parts are looked up by these exact names. Hip is the root of the skeleton, and so the one part
// without a hinge joint.
const std::vector<std::string> kPartNames = {"Hip",     "Spine",    "Chest",     "Head",     "RightArm",
                                              "RightHand", "LeftArm", "LeftHand",  "RightLeg", "RightKnee",
                                              "LeftLeg", "LeftKnee", "RightFoot", "LeftFoot"};
} // namespace

TEST(Catalogue, TheBuiltInDollsHaveEveryNamedPartWithBonesAndPoses) {
    const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
    // A fatal check, since an empty doll list would let the loop below pass without testing
    // anything.
    ASSERT_GE(catalogue.dolls.size(), 2u);
    wd::Engine engine;
    // Physics is set up before the first prefab is instantiated, because a doll brings hinge
    // joints with it.
    engine.emplaceSystem<wd::PhysicsWorld>();
    for (auto& item : catalogue.dolls) {
        Doll* doll = wd::instantiate(item->prefab)->getComponent<Doll>();
        ASSERT_NE(doll, nullptr);
        EXPECT_EQ(doll->itemName, item->itemName);
        // Matches the length of kPartNames. Together with the lookups below it rules out a missing
        // part as well as an extra one.
        EXPECT_EQ(doll->parts.size(), 14u);
        for (const std::string& name : kPartNames) {
            DollPart* part = doll->findPart(name);
            ASSERT_NE(part, nullptr) << name;
            EXPECT_NE(part->boneSpite.get(), nullptr) << name;
            EXPECT_EQ(part->listSprite.size(), 1u) << name;
            // Compares two booleans, so it fails both when a limb lacks its joint and when the hip
            // has one.
            EXPECT_EQ(part->partHingeJoint.get() == nullptr, name == "Hip") << name;
        }
        // The joint must stand more than the bone does; otherwise a part could come off before its
        // bone breaks.
        EXPECT_GT(doll->partJointBreakForce, doll->partBreakForce);
        // Pose states are named by prefix and index, counted from 0: a maximum of 3 for NoVehicle
        // asks for NoVehicle0, NoVehicle1 and NoVehicle2.
        for (const char* prefix : {"NoVehicle", "Car"})
            for (int i = 0; i < doll->anima->getMaxPose(prefix); ++i)
                EXPECT_TRUE(doll->anima->anima->hasState(prefix + std::to_string(i))) << prefix << i;
        EXPECT_FALSE(doll->Holders.empty());
    }
}

TEST(Catalogue, DoubleStairsHasItsSpawnsBoundsOverviewAndPlacer) {
    const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
    auto stairs = catalogue.level("Double Stairs");
    ASSERT_NE(stairs, nullptr);
    // Compares pointers, so looking a level up by name must give the very object in the list and
    // not an equal copy.
    EXPECT_EQ(catalogue.levels.front(), stairs) << "the first level is Double Stairs";
    wd::Engine engine;
    engine.emplaceSystem<wd::PhysicsWorld>();
    Level* level = wd::instantiate(stairs->prefab)->getComponent<Level>();
    EXPECT_NE(level->spawnPoint(true), nullptr);
    EXPECT_NE(level->spawnPoint(false), nullptr);
    EXPECT_EQ(level->placers.size(), 3u);
    // A bound keeps its lower limit in x and its upper limit in y, for the vertical range too.
    EXPECT_LT(level->xBound.x, level->xBound.y);
    EXPECT_LT(level->yBound.x, level->yBound.y);
    EXPECT_GT(level->mapViewCamSize, 0);
    EXPECT_GT(level->spawnPoint(false)->position().y, 30.0f) << "the doll starts at the top of the stairs";
}

// The player's levels make a progression: each costs more than the one before, has its own name,
// id and picture, coins to pick up and a mission; the test ground is playable but never listed.
TEST(Catalogue, TheBuiltInLevelsMakeAProgression) {
    const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
    ASSERT_GE(catalogue.levels.size(), 12u);
    std::set<std::string> names;
    std::set<int32_t> ids;
    for (size_t i = 0; i < catalogue.levels.size(); ++i) {
        const LevelTemplate& l = *catalogue.levels[i];
        SCOPED_TRACE(l.levelName);
        // insert(...).second is false when the value is already in the set, so a repeated name
        // fails at the second level that uses it.
        EXPECT_TRUE(names.insert(l.levelName).second);
        EXPECT_TRUE(ids.insert(l.levelID).second);
        // levelOrder counts from 0, so the third level has 2. Coin pay also grows with this
        // number, so moving a level in the list changes what its coins earn.
        EXPECT_EQ(l.levelOrder, int32_t(i)) << "the list is in price order";
        // Strictly greater: two levels at the same price fail. The first level has none before it
        // to compare with.
        if (i > 0) EXPECT_GT(l.price, catalogue.levels[i - 1]->price);
        EXPECT_GT(l.GetTotalCoin(), 0);
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(l.specialUnlock, nullptr);
        EXPECT_GT(l.specialUnlock->amount, 0);
        EXPECT_TRUE(std::filesystem::is_regular_file(content::assetsDir() + "/" + l.picture)) << l.picture;
    }
    EXPECT_EQ(catalogue.levels.front()->price, 0) << "the first level is free";
    // Lookup by name reaches levels that the list leaves out, so the test ground can be loaded
    // without being offered to the player.
    EXPECT_NE(catalogue.level("Flat Test"), nullptr);
    EXPECT_FALSE(names.count("Flat Test")) << "the test ground is not a player's level";
}

TEST(Catalogue, EveryLanguagePackHasEveryKeyOfTheEnglishOne) {
    const content::Catalogue c = content::loadCatalogue(content::assetsDir());
    const auto en = nlohmann::json::parse(c.langEN);
    for (const std::string* text : {&c.langRUS, &c.langGER, &c.langSPN, &c.langITA}) {
        const auto pack = nlohmann::json::parse(*text);
        // The check runs one way: a key missing from a translation fails, while an extra key there
        // goes unnoticed.
        for (auto& [key, value] : en.items()) EXPECT_TRUE(pack.contains(key) && pack[key].is_string()) << key;
    }
    // These keys are required by name, because the loop above would not notice a key dropped from
    // English and the translations alike.
    for (const char* key : {"unlockmissionscore", "unlockmissionscorewithvehicle", "rewardtext", "coinamount", "selectdoll",
                            "selectvehicle", "selectkit", "selectprop", "completedismount", "scorepoints", "breakbonetimes",
                            "dismemberparts", "onairfor", "doflips", "breakvehicleparts", "earncoins", "watchvideostime",
                            "collect", "today", "day"})
        EXPECT_TRUE(en.contains(key)) << key;
}

TEST(Catalogue, UnusableContentIsRefusedWithAMessageNamingTheProblem) {
    // Every value a doll needs is given here, so that the refusal below comes from the skeleton.
    const nlohmann::json doll = {{"id", 0}, {"itemName", "D"}, {"mainColor", "FFFFFF"}, {"alterColor", "FFFFFF"},
                                 {"boneColor", "FFFFFF"}, {"partBreakForce", 1}, {"partJointBreakForce", 2},
                                 {"minDamage", 0}, {"pushForce", 0}, {"springForce", 0}, {"holderBreakForce", 0}};
    const nlohmann::json orphan = {{"parts", {{{"name", "Hip"}, {"pos", {0, 0}}, {"size", {1, 1}}},
                                              {{"name", "Head"}, {"parent", "Neck"}, {"pos", {0, 1}}, {"size", {1, 1}}}}},
                                   {"pushStart", {0, 0}}, {"pushEnd", {1, 0}}};
    // EXPECT_THROW does not look at the message, hence the explicit try. The message has to name
    // both the part and the parent that does not exist.
    try {
        content::makeDollTemplate(doll, orphan, "doll.json");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Head hangs from Neck"), std::string::npos) << e.what();
    }
    nlohmann::json badColor = doll;
    badColor["mainColor"] = "pink";
    EXPECT_THROW(content::makeDollTemplate(badColor, orphan, "doll.json"), ContentError);
    EXPECT_THROW(content::makePropPool({{"props", {{{"id", 3}, {"itemName", "X"}, {"size", {1, 1}}, {"color", "FFFFFF"}}}}}, "p"),
                 ContentError);
    EXPECT_THROW(content::makeLevelTemplate({{"levelID", 1}, {"levelName", "L"}}, "l"), ContentError);
    // A folder that is not there is an error too, not an empty catalogue.
    EXPECT_THROW(content::loadCatalogue("/nonexistent"), ContentError);
}
