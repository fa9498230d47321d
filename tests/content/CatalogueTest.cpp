/*
 * Loads the shipped content through content::loadCatalogue and checks what comes out, then checks
 * that broken content is refused with a ContentError. Tests that need live objects set up a
 * wd::Engine with a PhysicsWorld, instantiate a template's prefab and inspect the components on
 * it. The ground and object-kind tests read the level JSON directly instead, so they judge the
 * data before it is built. The refusal tests hand small made-up JSON documents to the builders, or
 * load a temporary asset tree with one list swapped, and mostly look for a telling piece of the
 * message.
 */
#include "content/Catalogue.h"
#include "content/ContentPaths.h"
#include "content/DollBuilder.h"
#include "content/JsonFile.h"
#include "content/LevelBuilder.h"
#include "content/LevelGround.h"
#include "content/PropBuilder.h"
#include "core/Doll.h"
#include "core/DollAnima.h"
#include "core/Level.h"
#include "core/UnlockableByPlayShopItem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/PoseAnimator.h"
#include "platform/render/SpriteRenderer.h"
#include "props/PropRegistry.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

using content::ContentError;

namespace {
// Fourteen names, matching the count the first test expects in doll->parts. A part added to the
// dolls must be added here and the count raised with it, or the new part goes unchecked.
const std::vector<std::string> kPartNames = {"Hip",      "Spine",    "Chest",     "Head",    "RightArm", "RightHand", "LeftArm",
                                             "LeftHand", "RightLeg", "RightKnee", "LeftLeg", "LeftKnee", "RightFoot", "LeftFoot"};
} // namespace

// Goes by live objects rather than templates, because parts, joints and poses are read from the
// Doll component of an instantiated prefab.
TEST(Catalogue, TheBuiltInDollsHaveEveryNamedPartWithBonesAndPoses) {
    const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
    // Without a minimum, an empty list would skip the loop below and pass.
    ASSERT_GE(catalogue.dolls.size(), 2u);
    // Declared after the catalogue, so it is destroyed first, while the templates the dolls were
    // made from still exist.
    wd::Engine engine;
    engine.emplaceSystem<wd::PhysicsWorld>();
    for (auto& item : catalogue.dolls) {
        Doll* doll = wd::instantiate(item->prefab)->getComponent<Doll>();
        // An ASSERT rather than an EXPECT, because the lines below dereference the pointer.
        ASSERT_NE(doll, nullptr);
        EXPECT_EQ(doll->itemName, item->itemName);
        EXPECT_EQ(doll->parts.size(), 14u);
        for (const std::string& name : kPartNames) {
            DollPart* part = doll->findPart(name);
            ASSERT_NE(part, nullptr) << name;
            EXPECT_NE(part->boneSpite.get(), nullptr) << name;
            EXPECT_EQ(part->listSprite.size(), 1u) << name;
            // Compares two truths: the hip is the root and must have no hinge, and any other part
            // must have one. For "Hip" both sides are true, for "Head" both are false; a head
            // without a joint gives true against false and fails.
            EXPECT_EQ(part->partHingeJoint.get() == nullptr, name == "Hip") << name;
        }
        EXPECT_GT(doll->partJointBreakForce, doll->partBreakForce);
        // Pose states are named by prefix and index from 0, such as "Car0" and "Car1", with no gap
        // below getMaxPose. A prefix whose maximum is 0 checks nothing here.
        for (const char* prefix : {"NoVehicle", "Car"})
            for (int i = 0; i < doll->anima->getMaxPose(prefix); ++i)
                EXPECT_TRUE(doll->anima->anima->hasState(prefix + std::to_string(i))) << prefix << i;
        EXPECT_FALSE(doll->Holders.empty());
    }
}

// Each doll is told apart at a glance: a face of its own on the head and its own colours; the
// pieces drawn over a part sit above its skin, in the layer of its clothes.
TEST(Catalogue, EachBuiltInDollHasItsOwnFaceAndColours) {
    const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
    wd::Engine engine;
    engine.emplaceSystem<wd::PhysicsWorld>();
    std::set<std::string> looks;
    for (auto& item : catalogue.dolls) {
        Doll* doll = wd::instantiate(item->prefab)->getComponent<Doll>();
        // No frame is run in this test, so start() is called by hand before the colours and
        // clothes are read.
        doll->start();
        DollPart* head = doll->findPart("Head");
        ASSERT_NE(head, nullptr);
        EXPECT_GE(head->listClothSprite.size(), 2u) << item->itemName << " has eyes and a mouth";
        // The look is a string of colours: the main one, then those of the pieces over four parts,
        // in list order. Shapes and sizes are left out, so two dolls that differ in nothing but
        // the form of their pieces count as alike.
        std::string look = doll->mainColor.toHex();
        for (const char* part : {"Head", "Chest", "Hip", "RightLeg"})
            for (wd::SpriteRenderer* cloth : doll->findPart(part)->listClothSprite) look += cloth->color.toHex();
        // insert() reports false in second when the same string is already there, which is how a
        // repeated look is caught.
        EXPECT_TRUE(looks.insert(look).second) << item->itemName << " looks like another doll";
        // The comparison is strict: a piece with the same sorting order as the skin also fails.
        for (wd::SpriteRenderer* piece : head->listClothSprite) EXPECT_GT(piece->sortingOrder, head->listSprite[0]->sortingOrder);
    }
}

TEST(Catalogue, DoubleStairsHasItsSpawnsBoundsOverviewAndPlacer) {
    const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
    // A name that is not found gives null, so the check below must come before the template is
    // used.
    auto stairs = catalogue.level("Double Stairs");
    ASSERT_NE(stairs, nullptr);
    // Compares pointers, so the first entry must be the very template the lookup returned.
    EXPECT_EQ(catalogue.levels.front(), stairs) << "the first level is Double Stairs";
    wd::Engine engine;
    engine.emplaceSystem<wd::PhysicsWorld>();
    Level* level = wd::instantiate(stairs->prefab)->getComponent<Level>();
    EXPECT_NE(level->spawnPoint(true), nullptr);
    EXPECT_NE(level->spawnPoint(false), nullptr);
    EXPECT_EQ(level->placers.size(), 3u);
    // A bound is a range packed in a vector: x holds its low end and y its high end, on both axes.
    // So yBound.x is the lowest y of the level, not a horizontal position.
    EXPECT_LT(level->xBound.x, level->xBound.y);
    EXPECT_LT(level->yBound.x, level->yBound.y);
    EXPECT_GT(level->mapViewCamSize, 0);
    EXPECT_GT(level->spawnPoint(false)->position().y, 30.0f) << "the doll starts at the top of the stairs";
}

// The player's levels make a progression: each costs more than the one before, has its own name,
// id and picture, coins to pick up and a mission; the test ground is playable but never listed.
TEST(Catalogue, TheBuiltInLevelsMakeAProgression) {
    const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
    // A lower bound, so levels can be added without touching the test while losing some is still
    // noticed.
    ASSERT_GE(catalogue.levels.size(), 12u);
    std::set<std::string> names;
    std::set<int32_t> ids;
    for (size_t i = 0; i < catalogue.levels.size(); ++i) {
        const LevelTemplate& l = *catalogue.levels[i];
        // Adds the level's name to any failure in this round of the loop, since most checks below
        // don't print it.
        SCOPED_TRACE(l.levelName);
        EXPECT_TRUE(names.insert(l.levelName).second);
        EXPECT_TRUE(ids.insert(l.levelID).second);
        EXPECT_EQ(l.levelOrder, int32_t(i)) << "the list is in price order";
        // Strictly dearer, so two levels at one price fail. The first level has no predecessor,
        // and with an unsigned index i - 1 would wrap round at 0.
        if (i > 0) EXPECT_GT(l.price, catalogue.levels[i - 1]->price);
        EXPECT_GT(l.GetTotalCoin(), 0);
        // Stops the whole test when the mission is missing, because the next line reads through
        // the pointer.
        ASSERT_NE(l.specialUnlock, nullptr);
        EXPECT_GT(l.specialUnlock->amount, 0);
        EXPECT_TRUE(std::filesystem::is_regular_file(content::assetsDir() + "/" + l.picture)) << l.picture;
    }
    EXPECT_EQ(catalogue.levels.front()->price, 0) << "the first level is free";
    EXPECT_NE(catalogue.level("Flat Test"), nullptr);
    // Together with the line above this fixes the rule that level() also finds levels that are
    // absent from the levels list. Code that walks the list never meets the test ground.
    EXPECT_FALSE(names.count("Flat Test")) << "the test ground is not a player's level";
}

// Every doll and vehicle the shop sells can also be won by playing: a built-in level's play
// unlocks it, in a number of runs the item names.
TEST(Catalogue, EverySoldDollAndVehicleIsUnlockedByPlayingALevel) {
    const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
    // Keys in the form UnlockableByPlayShopItem::toString gives. The sold items below are turned
    // into keys by the same function, so the two sides can't drift apart in format.
    std::set<std::string> byPlay;
    for (auto& level : catalogue.levels)
        for (const UnlockableByPlayShopItem& item : level->unlockItem) byPlay.insert(item.toString());
    // The kind travels with its pool because an id alone is not enough: a doll and a vehicle can
    // have the same one. The pools are passed by pointer, so they aren't copied.
    for (auto [kind, pool] : {std::pair{UnlockableByPlayShopItemType::DOLL, &catalogue.dolls},
                              std::pair{UnlockableByPlayShopItemType::VEHICLE, &catalogue.vehicles}})
        for (auto& item : *pool) {
            // Event items and free items are not sold for coins, so no level has to unlock them.
            if (item->isEventItem || item->price <= 0) continue;
            const std::string id = UnlockableByPlayShopItem{kind, item->id}.toString();
            EXPECT_TRUE(byPlay.count(id)) << item->itemName << " is unlocked by no level";
            EXPECT_GT(item->playTime, 0) << item->itemName;
        }
}

namespace {

// The stretch of x a ground piece covers, and how high it reaches there.
struct Span {
    // top is the highest point anywhere in the span; a sloping piece may be lower at a given x.
    float left, right, top;
};

// A piece comes in one of two forms: a box given by centre and size, or an outline. A box centred
// at (44.5, -1) with size (109, 2) covers x from -10 to 99 and reaches up to 0.
Span spanOf(const content::GroundPiece& piece) {
    if (piece.outline.empty())
        return {piece.center.x - piece.size.x * 0.5f, piece.center.x + piece.size.x * 0.5f, piece.center.y + piece.size.y * 0.5f};
    // The range starts inside out, so the first point replaces all three values.
    Span s{1e9f, -1e9f, -1e9f};
    for (wd::Vec2 p : piece.outline) {
        // Outline points are relative to the piece's centre, which is added to get level
        // coordinates.
        s.left = std::min(s.left, piece.center.x + p.x);
        s.right = std::max(s.right, piece.center.x + p.x);
        s.top = std::max(s.top, piece.center.y + p.y);
    }
    return s;
}

// Where a level's ground leaves an opening a doll could fall out through: an x between its bounds
// that no piece covers, or a side wall lower than the level is tall. Empty when it is closed.
std::string openingIn(const nlohmann::json& level, const std::string& what) {
    // Sweeps the pieces from left to right to find gaps, and looks at the side walls after that.
    // The first opening found is described in words, so a failing test says where to look.
    std::vector<content::GroundPiece> ground;
    for (const auto& piece : level.at("ground")) content::parseGroundPiece(piece, ground, what);
    std::vector<Span> spans;
    for (const auto& piece : ground) spans.push_back(spanOf(piece));
    // The sweep relies on this order: once a piece starts beyond the covered stretch, no later
    // piece can start earlier and fill the gap.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    const float left = level.at("xBound")[0], right = level.at("xBound")[1], top = level.at("yBound")[1];
    // Allows for float rounding where two pieces meet edge to edge.
    constexpr float kTouch = 1e-3f;
    // Holds throughout the loop: the ground is unbroken from the left bound to this x, apart from
    // gaps within the tolerance.
    float covered = left;
    for (const Span& s : spans) {
        // A piece that ends within the covered stretch adds nothing. This also passes over a left
        // wall that stands wholly outside the bound, such as one from -12 to -10 when the bound is
        // -10.
        if (s.right <= covered) continue;
        // Gaps that begin at or past the right bound don't matter, hence the second condition.
        if (s.left > covered + kTouch && covered < right)
            return "open from x = " + std::to_string(covered) + " to " + std::to_string(std::min(s.left, right));
        covered = std::max(covered, s.right);
    }
    // Catches ground that simply stops early, where no further piece follows to reveal the gap.
    if (covered < right - kTouch) return "open from x = " + std::to_string(covered) + " to the right bound";
    for (float side : {left, right}) {
        // With no piece at the side at all this stays far below any level top, so a missing wall
        // is reported as a low one.
        float wall = -1e9f;
        // Takes the highest piece that touches the bound, so a floor running up to the same x does
        // not hide the wall.
        for (const Span& s : spans)
            if (s.left <= side + kTouch && s.right >= side - kTouch) wall = std::max(wall, s.top);
        if (wall < top) return "the wall at x = " + std::to_string(side) + " is lower than the level's top";
    }
    return {};
}

} // namespace

// A doll never falls out of a level: its ground runs unbroken from wall to wall, and the walls
// stand as high as the level.
TEST(Catalogue, EveryLevelFileIsClosedFromWallToWall) {
    // The level folders are read from disk rather than through the catalogue, so a level file that
    // no list names is checked too.
    const std::string data = content::assetsDir() + "/data";
    std::vector<std::string> files;
    for (const char* folder : {"/levels", "/test-levels"})
        for (const auto& entry : std::filesystem::directory_iterator(data + folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    ASSERT_GE(files.size(), 14u);
    // The empty string means closed, so on failure the comparison prints the opening itself.
    for (const std::string& file : files) EXPECT_EQ(openingIn(content::readJsonFile(file), file), "") << file;

    // The walk finds the kind of slot that once let a doll out between a floor and its wall.
    const nlohmann::json slot = {{"xBound", {-10, 100}},
                                 {"yBound", {-2, 50}},
                                 {"ground",
                                  {{{"type", "box"}, {"center", {-11, 100}}, {"size", {2, 300}}},
                                   {{"type", "box"}, {"center", {44.5, -1}}, {"size", {109, 2}}},
                                   {{"type", "box"}, {"center", {101, 100}}, {"size", {2, 300}}}}}};
    // The floor covers -10 to 99 and the right wall begins at 100. The sweep reaches 99, sees 100
    // > 99.001 and reports the gap. The search is for a prefix, because std::to_string adds six
    // decimals.
    EXPECT_NE(openingIn(slot, "slot").find("open from x = 99"), std::string::npos) << openingIn(slot, "slot");
    nlohmann::json lowWall = slot;
    // The floor now spans -10 to 100 and closes the slot, so the sweep passes and the walls get
    // their turn.
    lowWall["ground"][1] = {{"type", "box"}, {"center", {45, -1}}, {"size", {110, 2}}};
    // This wall reaches y = 10 + 20 / 2 = 20, below the level's top of 50. The left wall is
    // checked first and reaches 250, so the report names x = 100.
    lowWall["ground"][2] = {{"type", "box"}, {"center", {101, 10}}, {"size", {2, 20}}};
    EXPECT_NE(openingIn(lowWall, "low wall").find("wall at x = 100"), std::string::npos) << openingIn(lowWall, "low wall");
    // Height 300 around y = 100 brings the wall's top to 250. The level is then closed, which
    // shows the walk doesn't report openings that aren't there.
    lowWall["ground"][2]["size"][1] = 300;
    lowWall["ground"][2]["center"][1] = 100;
    EXPECT_EQ(openingIn(lowWall, "closed"), "");
}

// Every kind of object the level editor offers is met in play first: some built-in level has it.
TEST(Catalogue, EveryEditorObjectKindStandsInABuiltInLevel) {
    const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
    std::set<std::string> used;
    // The raw catalogue file is read because it lists the level files, whose objects still carry
    // their type names.
    const nlohmann::json list = content::readJsonFile(content::assetsDir() + "/data/catalogue.json");
    for (const std::string& file : list.at("levels")) {
        const nlohmann::json level = content::readJsonFile(content::assetsDir() + "/data/" + file);
        // A level without an objects entry counts as having none, instead of making the read
        // throw.
        for (const auto& object : level.value("objects", nlohmann::json::array()))
            used.insert(object.at("type").get<std::string>());
    }
    const PropRegistry& registry = PropRegistry::instance();
    // A kind with an empty editorName is not offered by the editor, so it may be missing from the
    // levels.
    for (const std::string& name : registry.names())
        if (!registry.find(name)->editorName.empty()) EXPECT_TRUE(used.count(name)) << name << " stands in no built-in level";
}

// However a level stands its mountains, none shows a flat base hanging in the sky: each reaches
// down below the lowest floor of its level, where the ground hides it.
TEST(Catalogue, NoMountainHangsAboveTheGround) {
    const content::Catalogue catalogue = content::loadCatalogue(content::assetsDir());
    wd::Engine engine;
    engine.emplaceSystem<wd::PhysicsWorld>();
    int mountains = 0;
    for (const auto& level : catalogue.levels) {
        wd::GameObject* root = wd::instantiate(level->prefab);
        for (wd::Transform* child : root->transform().children()) {
            // Mountains are recognised by the end of their object's name, among the direct
            // children of the level's root.
            if (!child->gameObject().name().ends_with("_mountain")) continue;
            ++mountains;
            // Starts far above any level, so a mountain without a single shape point fails the
            // check instead of passing.
            float lowest = 1e9f;
            for (wd::SpriteRenderer* sprite : child->gameObject().getComponentsInChildren<wd::SpriteRenderer>())
                for (wd::Vec2 p : sprite->shape().points) lowest = std::min(lowest, sprite->transform().position().y + p.y);
            // yBound.x is the low end of the vertical range.
            EXPECT_LT(lowest, level->yBound.x) << level->levelName << ": " << child->gameObject().name();
        }
        // Clears the level away before the next one is built, so the instances don't pile up in
        // one engine.
        root->destroy();
    }
    // Guards the name filter: if the objects were renamed, the loop would match nothing and the
    // checks above would pass unseen.
    EXPECT_GT(mountains, 10);
}

// The comparison runs one way: a pack may hold keys that English lacks, but not the reverse.
TEST(Catalogue, EveryLanguagePackHasEveryKeyOfTheEnglishOne) {
    const content::Catalogue c = content::loadCatalogue(content::assetsDir());
    const auto en = nlohmann::json::parse(c.langEN);
    // The packs are held as JSON text. Pointers spare copying them, and a text that doesn't parse
    // throws and fails the test.
    for (const std::string* text : {&c.langRUS, &c.langGER, &c.langSPN, &c.langITA}) {
        const auto pack = nlohmann::json::parse(*text);
        // contains() must come first: on a const object, operator[] with a missing key is
        // undefined behaviour.
        for (auto& [key, value] : en.items()) EXPECT_TRUE(pack.contains(key) && pack[key].is_string()) << key;
    }
    // It is enough to look these up in the English pack, because the loop above has compared the
    // other four with it.
    for (const char* key : {"unlockmissionscore",
                            "unlockmissionscorewithvehicle",
                            "rewardtext",
                            "coinamount",
                            "selectdoll",
                            "selectvehicle",
                            "selectkit",
                            "selectprop",
                            "completedismount",
                            "scorepoints",
                            "breakbonetimes",
                            "dismemberparts",
                            "onairfor",
                            "doflips",
                            "breakvehicleparts",
                            "earncoins",
                            "watchvideostime",
                            "collect",
                            "today",
                            "day"})
        EXPECT_TRUE(en.contains(key)) << key;
}

TEST(Catalogue, UnusableContentIsRefusedWithAMessageNamingTheProblem) {
    const nlohmann::json doll = {{"id", 0},
                                 {"itemName", "D"},
                                 {"mainColor", "FFFFFF"},
                                 {"alterColor", "FFFFFF"},
                                 {"boneColor", "FFFFFF"},
                                 {"partBreakForce", 1},
                                 {"partJointBreakForce", 2},
                                 {"minDamage", 0},
                                 {"pushForce", 0},
                                 {"springForce", 0},
                                 {"holderBreakForce", 0}};
    // The head names a parent that is not in the parts list.
    const nlohmann::json orphan = {{"parts",
                                    {{{"name", "Hip"}, {"pos", {0, 0}}, {"size", {1, 1}}},
                                     {{"name", "Head"}, {"parent", "Neck"}, {"pos", {0, 1}}, {"size", {1, 1}}}}},
                                   {"pushStart", {0, 0}},
                                   {"pushEnd", {1, 0}}};
    try {
        content::makeDollTemplate(doll, orphan, "doll.json");
        // FAIL leaves the test at once, while ADD_FAILURE in the loop below records the problem
        // and goes on to the next case.
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Head hangs from Neck"), std::string::npos) << e.what();
    }
    // The smallest rig, a single root part, leaves no parent to go wrong, so the errors below come
    // from the details.
    const nlohmann::json hipOnly = {
        {"parts", {{{"name", "Hip"}, {"pos", {0, 0}}, {"size", {1, 1}}}}}, {"pushStart", {0, 0}}, {"pushEnd", {1, 0}}};
    const nlohmann::json eye = {{"part", "Hip"}, {"color", "000000"}, {"size", {0.1, 0.1}}, {"pos", {0, 0}}};
    // In each round one key of the eye detail is replaced and the rest stays as it was. The eye
    // has no shape of its own, so the "shape" case adds the key.
    for (auto [key, value, message] : {std::tuple{"part", nlohmann::json("Nose"), "unknown part Nose"},
                                       std::tuple{"shape", nlohmann::json("star"), "ellipse, capsule or box, not star"},
                                       std::tuple{"size", nlohmann::json("big"), "size"}}) {
        nlohmann::json decorated = doll, detail = eye;
        detail[key] = value;
        decorated["details"] = {detail};
        try {
            content::makeDollTemplate(decorated, hipOnly, "doll.json");
            ADD_FAILURE() << key;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    nlohmann::json badColor = doll;
    badColor["mainColor"] = "pink";
    EXPECT_THROW(content::makeDollTemplate(badColor, orphan, "doll.json"), ContentError);
    EXPECT_THROW(content::makePropPool({{"props", {{{"id", 3}, {"itemName", "X"}, {"size", {1, 1}}, {"color", "FFFFFF"}}}}}, "p"),
                 ContentError);
    EXPECT_THROW(content::makeLevelTemplate({{"levelID", 1}, {"levelName", "L"}}, "l"), ContentError);
    // A missing folder must also surface as a ContentError; another exception type, such as a
    // filesystem error, would fail here.
    EXPECT_THROW(content::loadCatalogue("/nonexistent"), ContentError);
}

// The built-in catalogue with one sample list replaced, beside links to the rest of the assets.
TEST(Catalogue, LookSampleListsMustStandInIdOrderWithWholePrices) {
    namespace fs = std::filesystem;
    const fs::path assets = content::assetsDir();
    const nlohmann::json builtIn = content::readJsonFile((assets / "data" / "catalogue.json").string());
    // A sample's id must equal its position: the ids 0 and 2 fail because the second entry stands
    // at index 1, and a lone id 1 fails because it stands at index 0. The other two cases break
    // the price rule, once with a negative number and once with a fraction.
    const struct {
        const char* list;
        nlohmann::json samples;
        const char* problem;
    } cases[] = {
        {"groundColorSamples",
         {{{"id", 0}, {"color", "8B5E3C"}}, {{"id", 2}, {"color", "6E6F73"}}},
         "groundColorSamples ids must equal"},
        {"elementSamples", {{{"id", 1}, {"sprite", "circle"}}}, "elementSamples ids must equal"},
        {"backgroundMusicSamples", {{{"id", 0}, {"clip", "music0"}, {"price", -5}}}, "whole coins, 0 or more"},
        {"backgroundColorSamples",
         {{{"id", 0}, {"gradientTop", "8EC9F0"}, {"gradientBot", "E8F4FB"}, {"price", 2.5}}},
         "whole coins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // Made anew for each case, so the links and the catalogue of the previous one are not in
        // the way.
        wdtest::TempDir dir;
        for (const auto& entry : fs::directory_iterator(assets))
            if (entry.path().filename() != "data")
                fs::create_directory_symlink(entry.path(), dir.file(entry.path().filename().string()));
        // A real folder, not a link: writing the changed catalogue through a linked one would
        // overwrite the shipped file.
        fs::create_directory(dir.file("data"));
        for (const auto& entry : fs::directory_iterator(assets / "data"))
            if (entry.path().filename() != "catalogue.json")
                fs::create_symlink(entry.path(), dir.file("data/" + entry.path().filename().string()));
        nlohmann::json catalogue = builtIn;
        catalogue[c.list] = c.samples;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded.
        std::ofstream(dir.file("data/catalogue.json")) << catalogue.dump();
        try {
            content::loadCatalogue(dir.path());
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
    const content::Catalogue shipped = content::loadCatalogue(assets.string());
    EXPECT_EQ(shipped.backgroundColorSamples[0].price, 0) << "no price: free";
    EXPECT_GT(shipped.backgroundColorSamples.back().price, 0);
}
