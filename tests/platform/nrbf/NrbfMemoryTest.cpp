// Small hostile files that unfold into huge graphs: each is read (or refused) within a memory
// bound of 100 MB + 20 × its size, measured by the binary's own counting allocator.
#include <gtest/gtest.h>

#include <thread>

#include "PeakMemory.h"
#include "SampleGraphs.h"
#include "StreamBytes.h"
#include "editor/EditorMapFormat.h"
#include "platform/nrbf/NrbfMapping.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"
#include "replay/DismountDataFormat.h"
#include "replay/ReplayFormat.h"

using namespace nrbftest;
using namespace wd::nrbf;

namespace {

size_t bound(const std::string& file) { return (size_t(100) << 20) + 20 * file.size(); }

// Replaces the elements of array `array` of a graph with `count` copies of `item`.
void refill(Graph& g, uint32_t array, uint32_t count, Value item) {
    Node& n = g.nodes[array];
    n.first = uint32_t(g.values.size());
    n.count = n.bytes = count;
    g.arrays[n.info].lengths = {int32_t(count)};
    g.values.insert(g.values.end(), count, item);
}

const Value& member(const Graph& g, uint32_t node, const char* name) {
    return g.values[g.nodes[node].first + uint32_t(g.classOf(node).memberIndex(name))];
}

// A level whose object list refers `count` times to one object named by a `nameBytes`-long text.
std::string levelOfOneObjectReferredTo(uint32_t count, size_t nameBytes) {
    EditorMap m("Hostile");
    EditorObjectParameter p;
    p.objectName = std::string(nameBytes, 'N');
    m.param.push_back(p);
    Graph g = EditorMapFormat::toGraph(m);
    uint32_t list = member(g, g.root, "param").node;
    uint32_t items = member(g, list, "_items").node;
    Value object = g.items(items)[0];
    refill(g, items, count, object);
    g.values[g.nodes[list].first + uint32_t(g.classOf(list).memberIndex("_size"))] = Value::ofInt32(int32_t(count));
    return write(g);
}

// A replay whose curve list refers `count` times to one curve of `keys` keys.
std::string replayOfOneCurveReferredTo(uint32_t count, int keys) {
    Replay r;
    ReplayCurve c;
    c.GameObjectPath = "Level/Doll";
    c.PropertyName = "x";
    for (int k = 0; k < keys; ++k) c.Keys.push_back({float(k), 1});
    r.Curves.push_back(c);
    Graph g = ReplayFormat::toGraph(r);
    uint32_t list = member(g, g.root, "<Curves>k__BackingField").node;
    uint32_t items = member(g, list, "_items").node;
    Value curve = g.items(items)[0];
    refill(g, items, count, curve);
    g.values[g.nodes[list].first + uint32_t(g.classOf(list).memberIndex("_size"))] = Value::ofInt32(int32_t(count));
    return write(g);
}

// One object array of `length` elements, all null, as `records` null records of 255 (or of one).
std::string arrayOfNullRuns(int32_t length, size_t records, bool singles) {
    StreamBytes s;
    s.header(1).u8(16).i32(1).i32(length);
    for (size_t i = 0; i < records; ++i) singles ? s.null() : s.nulls256(255);
    return s.end().bytes();
}

} // namespace

TEST(MemoryBound, OneLongTextReferredToAMillionTimesIsHeldOnce) {
    std::string file = levelOfOneObjectReferredTo(1000000, 4096);
    ASSERT_LT(file.size(), size_t(6) << 20);
    PeakMemory memory;
    EditorMap m = EditorMapFormat::read(file);
    ASSERT_EQ(m.param.size(), 1000000u);
    EXPECT_EQ(m.param.back()->objectName.size(), 4096u);
    EXPECT_TRUE(m.param.front()->objectName.sharesWith(m.param.back()->objectName)) << "one text for every reference";
    EXPECT_LT(memory.peakAbove(), bound(file)) << "file of " << file.size() << " bytes";
    // Written again, still one object referred to a million times (the list's capacity and
    // change counter are the writer's own).
    EXPECT_LT(EditorMapFormat::write(m).size(), file.size() + 64);
}

TEST(MemoryBound, ManyObjectsNamingOneLongTextAndASummaryOfSharedNames) {
    EditorMap m("Crowd");
    EditorObjectParameter p;
    p.objectName = std::string(1024, 'K');
    m.param.assign(200000, p);
    std::string level = EditorMapFormat::write(m);
    {
        PeakMemory memory;
        EditorMap back = EditorMapFormat::read(level);
        EXPECT_EQ(back.param.size(), 200000u);
        EXPECT_TRUE(back.param[0]->objectName.sharesWith(back.param[199999]->objectName));
        EXPECT_LT(memory.peakAbove(), bound(level)) << "file of " << level.size() << " bytes";
    }

    DismountData d;
    d.PropNames.assign(1000000, std::string(4096, 'P'));
    std::string summary = DismountDataFormat::write(d);
    ASSERT_LT(summary.size(), size_t(6) << 20) << "one string, then references";
    PeakMemory memory;
    DismountData back = DismountDataFormat::read(summary);
    EXPECT_EQ(back.PropNames.size(), 1000000u);
    EXPECT_LT(memory.peakAbove(), bound(summary));
}

TEST(MemoryBound, RunsOfNullsCostNothingUntilAnItemNeedsASlot) {
    struct Case {
        const char* name;
        std::string file;
    };
    Case cases[] = {
        {"a billion nulls in runs of 255", arrayOfNullRuns(int32_t(4200000u * 255u), 4200000, false)},
        {"twenty million single nulls", arrayOfNullRuns(20000000, 20000000, true)},
        {"one run of two billion", StreamBytes().header(1).u8(16).i32(1).i32(2000000000).nulls(2000000000).end().bytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PeakMemory memory;
        Graph g = read(c.file);
        EXPECT_EQ(g.items(g.root).stored().size(), 0u);
        EXPECT_THROW(EditorMapFormat::read(c.file), FormatError) << "not a level";
        EXPECT_LT(memory.peakAbove(), bound(c.file));
    }
    // Nulls before a real item take their slots, and the budget refuses what the file cannot pay.
    StreamBytes late;
    late.header(1).u8(16).i32(1).i32(2000000000).nulls(1999999999).string(2, "last").end();
    PeakMemory memory;
    try {
        read(late.bytes());
        FAIL() << "two billion slots for a 30-byte file";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("more memory than its size allows"), std::string::npos) << e.what();
    }
    EXPECT_LT(memory.peakAbove(), bound(late.bytes()));
}

TEST(MemoryBound, AFileReferringToOneLongListManyTimesIsRefused) {
    // 100,000 references to one curve of 10,000 keys would unfold into a billion keys.
    std::string file = replayOfOneCurveReferredTo(100000, 10000);
    PeakMemory memory;
    try {
        ReplayFormat::read(file);
        FAIL() << "a billion keys were made from a file of " << file.size() << " bytes";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("more often than its size allows"), std::string::npos) << e.what();
    }
    EXPECT_LT(memory.peakAbove(), bound(file));
    // A few references to one curve are read, as the formatter would.
    Replay few = ReplayFormat::read(replayOfOneCurveReferredTo(3, 10));
    ASSERT_EQ(few.Curves.size(), 3u);
    EXPECT_EQ(few.Curves[2]->Keys.size(), 10u);
}

TEST(MemoryBound, ARealLevelNeedsAFewTimesItsSize) {
    EditorMap m = randomLevel(20000, 20000);
    m.image->assign(60000, 0x5a);
    std::string file = EditorMapFormat::write(m);
    size_t peak = 0;
    // A thread of its own starts with no kept buffers, as the game's first read does.
    std::thread([&] {
        PeakMemory memory;
        EditorMap back = EditorMapFormat::read(file);
        peak = memory.peakAbove();
        EXPECT_EQ(back.param.size(), 20000u);
    }).join();
    // About 12 times the file (22 MB for 1.9 MB), the graph's arrays grown by doubling included;
    // the bound for any file would allow 138 MB.
    EXPECT_LT(peak, 16 * file.size()) << "peak " << peak << " for a file of " << file.size();
}

TEST(MemoryBound, AMillionNullEntriesAreReadAndAllowanceIsKept) {
    EditorMap level("Empty slots");
    level.param.resize(1000000);
    Replay replay;
    replay.Events.resize(1000000);
    std::string levelFile = EditorMapFormat::write(level), replayFile = ReplayFormat::write(replay);
    {
        PeakMemory memory;
        EXPECT_EQ(EditorMapFormat::read(levelFile).param.size(), 1000000u);
        EXPECT_LT(memory.peakAbove(), bound(levelFile));
    }
    {
        PeakMemory memory;
        Replay back = ReplayFormat::read(replayFile);
        EXPECT_EQ(back.Events.size(), 1000000u);
        EXPECT_LT(memory.peakAbove(), bound(replayFile));
    }
    // Past the allowance a file of a few bytes is refused, however its nulls are spread.
    replay.Events.resize(CopyBudget::kNullEntries + 1);
    try {
        ReplayFormat::read(ReplayFormat::write(replay));
        FAIL() << "accepted";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("Events: the file's lists hold more than 1048576 null entries"), std::string::npos)
            << e.what();
    }
}
