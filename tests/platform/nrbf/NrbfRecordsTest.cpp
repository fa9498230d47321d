// Streams built by hand from the record definitions, in arrangements the reference formatter does
// not make but other writers may: untyped class records, forward references, reordered and extra
// members, class-with-id reuse, runs of nulls of both sizes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "StreamBytes.h"
#include "editor/EditorMapFormat.h"
#include "editor/GameLibrary.h"
#include "platform/nrbf/NrbfReader.h"
#include "replay/DismountDataFormat.h"
#include "replay/ReplayFormat.h"

using namespace nrbftest;
using wd::nrbf::FormatError;

namespace {

// A CustomVector2 written inline with its own class record (member types included).
void vector2Record(StreamBytes& s, int32_t id, float x, float y) {
    s.u8(5).i32(id).str("CustomVector2").members({"X", "Y"}).u8(0).u8(0).u8(11).u8(11).i32(2).f32(x).f32(y);
}

// A level whose root class record has no member types (its primitive members raw, as the class's
// layout says; a member the game does not know as a typed primitive record), the name string
// defined after the root, objects with reordered and unknown members, the second
// object reusing the first one's class and referring to its name string.
std::string handBuiltLevel() {
    StreamBytes s;
    s.header(1).library(2, kGameLibrary);
    s.u8(3)
        .i32(1)
        .str("EditorMap")
        .members({"time", "mapName", "param", "dollPostion", "camPos", "camOrthor", "boundX", "boundY", "image", "isInvalid",
                  "canUpload", "addedLater"})
        .i32(2);
    s.i64(0x8000000000000000ULL | 638000000000000000ULL); // time: local, raw
    s.ref(30);                                            // mapName: defined below
    s.ref(4);                                             // param
    vector2Record(s, -5, 3, 4);
    s.u8(1).i32(-6).i32(-5).f32(5).f32(6); // camPos reuses the inline vector's class
    s.f32(42);                             // camOrthor
    s.u8(1).i32(-7).i32(-5).f32(-10).f32(10);
    s.u8(1).i32(-8).i32(-5).f32(-20).f32(20);
    s.ref(9);                  // image
    s.u8(1);                   // isInvalid
    s.u8(0);                   // canUpload
    s.u8(8).u8(8).i32(99);     // an unknown member: ignored
    s.string(30, "Hand Made"); // the level's name, after the object that refers to it
    s.u8(15).i32(9).i32(3).u8(2).raw("PNG");
    // The list, its items in a 7-slot array: two objects, then runs of nulls of both sizes.
    s.u8(4)
        .i32(4)
        .str(wd::nrbf::GenericList::className("EditorObjectParameter", kGameLibrary))
        .members({"_items", "_size", "_version"})
        .u8(4)
        .u8(0)
        .u8(0)
        .str("EditorObjectParameter[]")
        .i32(2)
        .u8(8)
        .u8(8);
    s.ref(10).i32(2).i32(12345);
    s.u8(7).i32(10).u8(0).i32(1).i32(7).u8(4).str("EditorObjectParameter").i32(2);
    s.ref(11).ref(12).nulls256(2).nulls(3);
    // First object: members in another order, plus one the game does not know.
    s.u8(5)
        .i32(11)
        .str("EditorObjectParameter")
        .members({"speed", "extra", "id", "objectName", "pos", "angle", "baseScale", "scale", "isStaticObject"})
        .u8(0)
        .u8(1)
        .u8(0)
        .u8(1)
        .u8(4)
        .u8(0)
        .u8(4)
        .u8(4)
        .u8(0)
        .u8(8)
        .u8(8)
        .str("CustomVector2")
        .i32(2)
        .u8(11)
        .str("CustomVector3")
        .i32(2)
        .str("CustomVector3")
        .i32(2)
        .u8(1)
        .i32(2);
    s.i32(int32_t(0x80000000u)).string(13, "ignored").i32(7).string(14, "SAW");
    vector2Record(s, -15, 1, 2);
    s.f32(90);
    s.u8(5)
        .i32(-16)
        .str("CustomVector3")
        .members({"X", "Y", "Z"})
        .u8(0)
        .u8(0)
        .u8(0)
        .u8(11)
        .u8(11)
        .u8(11)
        .i32(2)
        .f32(1)
        .f32(1)
        .f32(1);
    s.u8(1).i32(-17).i32(-16).f32(2).f32(2).f32(1);
    s.u8(1);
    // Second object: the same class by id, its name a reference to the first object's string.
    s.u8(1).i32(12).i32(11);
    s.i32(3).null().i32(8).ref(14);
    s.u8(1).i32(-18).i32(-15).f32(7).f32(8);
    s.f32(0);
    s.u8(1).i32(-19).i32(-16).f32(1).f32(1).f32(1);
    s.u8(1).i32(-20).i32(-16).f32(1).f32(1).f32(1);
    s.u8(0);
    s.end();
    return s.bytes();
}

} // namespace

TEST(HandBuiltStreams, LevelWithUntypedRootForwardStringAndClassReuseDecodes) {
    EditorMap m = EditorMapFormat::read(handBuiltLevel());
    EXPECT_EQ(m.mapName, "Hand Made");
    EXPECT_EQ(m.time.kind(), 2);
    EXPECT_EQ(m.time.ticks(), 638000000000000000LL);
    EXPECT_EQ(m.dollPostion, CustomVector2(3, 4));
    EXPECT_EQ(m.camPos, CustomVector2(5, 6));
    EXPECT_EQ(m.camOrthor, 42);
    EXPECT_EQ(m.boundX, CustomVector2(-10, 10));
    EXPECT_EQ(m.boundY, CustomVector2(-20, 20));
    EXPECT_EQ(std::string(m.image->begin(), m.image->end()), "PNG");
    EXPECT_TRUE(m.isInvalid);
    EXPECT_FALSE(m.canUpload);
    ASSERT_EQ(m.param.size(), 2u);
    EXPECT_EQ(m.param[0]->id, 7);
    EXPECT_EQ(m.param[0]->objectName, "SAW");
    EXPECT_EQ(m.param[0]->speed, EditorObjectParameter::kNoSpeed);
    EXPECT_EQ(m.param[0]->pos, CustomVector2(1, 2));
    EXPECT_EQ(m.param[0]->angle, 90);
    EXPECT_EQ(m.param[0]->scale, CustomVector3(2, 2, 1));
    EXPECT_TRUE(m.param[0]->isStaticObject);
    EXPECT_EQ(m.param[1]->id, 8);
    EXPECT_EQ(m.param[1]->objectName, "SAW") << "a string referred to by a later object";
    EXPECT_EQ(m.param[1]->speed, 3);
    EXPECT_EQ(m.param[1]->pos, CustomVector2(7, 8));
}

TEST(HandBuiltStreams, GraphKeepsIdsNullRunsAndTheUntypedClass) {
    wd::nrbf::Graph g = wd::nrbf::read(handBuiltLevel(), {}, &gameClassLayouts());
    EXPECT_EQ(g.classOf(g.root).name, "EditorMap");
    EXPECT_FALSE(g.classOf(g.root).typed);
    uint32_t items = 0xffffffffu;
    for (uint32_t i = 0; i < g.nodes.size(); ++i)
        if (g.nodes[i].id == 10) items = i;
    ASSERT_NE(items, 0xffffffffu);
    ASSERT_EQ(g.items(items).size(), 7u);
    EXPECT_EQ(g.items(items).stored().size(), 2u) << "the trailing nulls take no room";
    for (uint32_t i = 2; i < 7; ++i) EXPECT_TRUE(g.items(items)[i].isNull()) << i;
    EXPECT_THROW(wd::nrbf::read(handBuiltLevel()), FormatError) << "without the class's layout its raw members are unreadable";
}

TEST(HandBuiltStreams, SummaryWithNullStringsAndNullRunsInAStringArray) {
    StreamBytes s;
    s.header(1).library(3, kGameLibrary);
    s.u8(5)
        .i32(1)
        .str("DismountData")
        .members({"Time", "LevelName", "DollName", "VehicleName", "PosePrefix", "PoseIndex", "KitName", "PropNames", "SpawnedIds",
                  "Score"})
        .u8(0)
        .u8(1)
        .u8(1)
        .u8(1)
        .u8(1)
        .u8(0)
        .u8(1)
        .u8(6)
        .u8(7)
        .u8(0)
        .u8(13)
        .u8(8)
        .u8(2)
        .u8(11)
        .i32(3);
    s.i64(0x4000000000000000ULL | 1000).null().string(2, "Doll").null().ref(2).i32(-4).null().ref(5).ref(6).f32(12.5f);
    s.u8(17).i32(5).i32(300).string(7, "Saw").nulls(298).ref(7);
    s.u8(15).i32(6).i32(2).u8(8).i32(1).i32(-1);
    s.end();
    DismountData d = DismountDataFormat::read(s.bytes());
    EXPECT_EQ(d.Time.kind(), 1);
    EXPECT_EQ(d.Time.ticks(), 1000);
    EXPECT_FALSE(d.LevelName.has_value()) << "a custom level's run has no level name";
    EXPECT_EQ(d.DollName, "Doll");
    EXPECT_EQ(d.VehicleName, "");
    EXPECT_EQ(d.PosePrefix, "Doll");
    EXPECT_EQ(d.PoseIndex, -4);
    ASSERT_EQ(d.PropNames.size(), 300u);
    EXPECT_EQ(d.PropNames.front(), "Saw");
    EXPECT_EQ(d.PropNames[150], "");
    EXPECT_EQ(d.PropNames.back(), "Saw");
    EXPECT_EQ(d.SpawnedIds, (std::vector<int32_t>{1, -1}));
    EXPECT_EQ(d.Score, 12.5f);
}

TEST(HandBuiltStreams, EveryRecordKindOfTheGenericReader) {
    // Mono's output for a class with object, primitive, string and class arrays (seeds/generic-arrays.bin).
    std::ifstream in(std::string(WD_SOURCE_DIR) + "/tests/platform/nrbf/seeds/generic-arrays.bin", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    wd::nrbf::Graph g = wd::nrbf::read(bytes.str());
    const auto& root = g.classOf(g.root);
    EXPECT_EQ(root.name, "R");
    auto member = [&](const char* name) { return g.items(g.root)[size_t(root.memberIndex(name))]; };
    auto objects = g.items(member("a4").node); // object[] { null, 1, "x", new A() }
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_TRUE(objects[0].isNull());
    EXPECT_TRUE(objects[1].isPrimitive(wd::nrbf::PrimitiveType::Int32));
    EXPECT_EQ(objects[1].asInt32(), 1);
    EXPECT_EQ(g.text(objects[2].node), "x");
    EXPECT_EQ(g.classOf(objects[3].node).name, "A");
    auto strings = g.items(member("a5").node); // string[] { "x", null, null, "y" }
    ASSERT_EQ(strings.size(), 4u);
    EXPECT_EQ(strings[0].node, objects[2].node) << "the same string object";
    EXPECT_TRUE(strings[1].isNull() && strings[2].isNull());
    EXPECT_EQ(g.text(strings[3].node), "y");
    auto classes = g.items(member("a3").node); // A[] { A, null, null, A, null }
    EXPECT_EQ(g.arrayOf(member("a3").node).element.className, "A");
    EXPECT_TRUE(classes[1].isNull() && classes[2].isNull() && classes[4].isNull());
    EXPECT_EQ(g.primitiveBytes(member("a2").node), std::string("\x02", 1));
}

TEST(HandBuiltStreams, AMissingMemberIsAnErrorNamingIt) {
    std::string bytes = handBuiltLevel();
    // Rename the objects' typed "speed" member: they then lack it.
    auto at = bytes.find("speed");
    bytes[at] = 'z';
    try {
        EditorMapFormat::read(bytes);
        FAIL() << "a level without speed was accepted";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("speed"), std::string::npos) << e.what();
    }
}

// Arrays whose last entries are null (a List<string>'s spare capacity, an object[] ending in null)
// are written back at their whole length, as a graph and inside a replay's event argument.
TEST(HandBuiltStreams, ArraysEndingInNullsKeepTheirLength) {
    struct Case {
        const char* name;
        std::string stream;
        uint32_t length;
    };
    const Case cases[] = {
        {"string[] ending in one null", StreamBytes().header(1).u8(17).i32(1).i32(2).string(2, "a").null().end().bytes(), 2},
        {"string[] ending in a short run", StreamBytes().header(1).u8(17).i32(1).i32(4).string(2, "a").nulls256(3).end().bytes(),
         4},
        {"object[] of nulls only", StreamBytes().header(1).u8(16).i32(1).i32(300).nulls(300).end().bytes(), 300},
        {"object[] with a null inside and at the end",
         StreamBytes().header(1).u8(16).i32(1).i32(4).u8(8).u8(8).i32(7).null().u8(8).u8(8).i32(9).null().end().bytes(), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto graph = std::make_shared<wd::nrbf::Graph>(wd::nrbf::read(c.stream));
        EXPECT_TRUE(wd::nrbf::write(*graph) == c.stream);

        Replay replay;
        replay.Events.push_back(
            ReplayEvent{1, "Level/Doll", "Pick", ReplayStoredValue{graph, wd::nrbf::Value::ofNode(graph->root)}});
        std::string file = ReplayFormat::write(replay);
        Replay back = ReplayFormat::read(file);
        const auto& stored = std::get<ReplayStoredValue>(back.Events.at(0)->MethodParameter);
        EXPECT_EQ(stored.graph->items(stored.value.node).size(), c.length);
        EXPECT_TRUE(ReplayFormat::write(back) == file) << "read and written again, the replay is the same";
    }
}

// A file may fill two list slots with one curve or one call: read and written again, the slots
// still share it; once the two differ, each is written on its own.
TEST(HandBuiltStreams, ACallOrCurveTwoSlotsShareStaysShared) {
    Replay replay;
    ReplayCurve curve;
    curve.GameObjectPath = "Level/Saw";
    curve.PropertyName = "localPosition.x";
    curve.Keys = {{0, 1}, {1, 2}};
    replay.Curves = {curve, curve, std::nullopt};
    replay.Events = {ReplayEvent{1, "Level/TNT", "Explode", int32_t(3)}, ReplayEvent{2, "Level/TNT", "Explode", {}},
                     ReplayEvent{1, "Level/TNT", "Explode", int32_t(3)}};
    wd::nrbf::Graph g = ReplayFormat::toGraph(replay);
    auto list = [&](size_t member) { return g.items(g.items(g.root)[member].node)[0].node; };
    auto share = [&](uint32_t items, uint32_t slot, uint32_t first) {
        g.values[g.nodes[items].first + slot] = g.items(items)[first];
    };
    share(list(0), 1, 0);
    share(list(1), 2, 0);
    std::string file = wd::nrbf::write(g);

    Replay back = ReplayFormat::read(file);
    EXPECT_TRUE(back.sameContent(replay));
    EXPECT_TRUE(ReplayFormat::write(back) == file) << "written with the same sharing";
    EXPECT_LT(file.size(), ReplayFormat::write(replay).size()) << "each shared object once";

    back.Events[2]->Time = 5;
    Replay changed = ReplayFormat::read(ReplayFormat::write(back));
    EXPECT_EQ(changed.Events[0]->Time, 1);
    EXPECT_EQ(changed.Events[2]->Time, 5);
    EXPECT_TRUE(changed.SharedEvents.empty());
    EXPECT_EQ(changed.SharedCurves, (wd::nrbf::SharedSlots{{1, 0}}));
}

// Lists and arrays a file holds as null (a level's objects, a replay's curves, calls and keys, a
// summary's prop names and ids) stay null through a read and a write, in the game and the tool.
TEST(HandBuiltStreams, NullListsStayNull) {
    using wd::nrbf::Graph;
    auto nulled = [](Graph g, std::initializer_list<std::pair<const char*, const char*>> members) {
        for (auto [holder, member] : members) {
            uint32_t node = g.root;
            if (std::string(holder) == "curve") node = g.items(g.items(g.items(g.root)[0].node)[0].node)[0].node;
            const auto& cls = g.classOf(node);
            g.values[g.nodes[node].first + uint32_t(cls.memberIndex(member))] = wd::nrbf::Value::null();
        }
        return wd::nrbf::write(g);
    };
    Replay oneCurve;
    oneCurve.Curves.emplace_back(ReplayCurve{});
    struct Case {
        const char* name;
        std::string file;
        std::string (*again)(const std::string&);
    };
    const Case cases[] = {
        {"level", nulled(EditorMapFormat::toGraph(EditorMap("Empty")), {{"root", "param"}}),
         [](const std::string& f) { return EditorMapFormat::write(EditorMapFormat::read(f)); }},
        {"replay",
         nulled(ReplayFormat::toGraph(Replay{}), {{"root", "<Curves>k__BackingField"}, {"root", "<Events>k__BackingField"}}),
         [](const std::string& f) { return ReplayFormat::write(ReplayFormat::read(f)); }},
        {"curve", nulled(ReplayFormat::toGraph(oneCurve), {{"curve", "<Keys>k__BackingField"}}),
         [](const std::string& f) { return ReplayFormat::write(ReplayFormat::read(f)); }},
        {"summary", nulled(DismountDataFormat::toGraph(DismountData{}), {{"root", "PropNames"}, {"root", "SpawnedIds"}}),
         [](const std::string& f) { return DismountDataFormat::write(DismountDataFormat::read(f)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.again(c.file) == c.file);
    }
    EXPECT_TRUE(EditorMapFormat::read(cases[0].file).paramIsNull);
    EXPECT_TRUE(ReplayFormat::read(cases[2].file).Curves[0]->KeysIsNull);
}
