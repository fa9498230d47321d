// wreckdoll-level on every file these tests write: dump then build gives the same bytes (NaN,
// infinities and negative zero included), and build refuses, naming the JSON path, any value that
// does not fit its field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "SampleGraphs.h"
#include "editor/EditorMapFormat.h"
#include "platform/nrbf/GraphImporter.h"
#include "platform/nrbf/NrbfMapping.h"
#include "replay/DismountDataFormat.h"
#include "replay/ReplayFormat.h"
#include "support/TempDir.h"

using namespace nrbftest;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// The temporary stream closes at the end of the statement, so the bytes are written out before a
// tool is started on the file.
void spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string extension(const SampleCase& c) {
    return std::holds_alternative<EditorMap>(c.graph) ? ".lvl" : std::holds_alternative<Replay>(c.graph) ? ".rpl" : ".add";
}
std::string write(const SampleCase& c) {
    if (auto* m = std::get_if<EditorMap>(&c.graph)) return EditorMapFormat::write(*m);
    if (auto* r = std::get_if<Replay>(&c.graph)) return ReplayFormat::write(*r);
    return DismountDataFormat::write(std::get<DismountData>(c.graph));
}

// Copies the bits because a literal cannot choose which NaN it gives.
float fromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Runs the tool; its exit code, with stderr in `error`.
int tool(const wdtest::TempDir& dir, const std::string& arguments, std::string* error = nullptr,
         const std::string& out = "/dev/null") {
    std::string command = std::string(WD_LEVEL_TOOL) + " " + arguments + " >" + out + " 2>" + dir.file("stderr");
    int status = std::system(command.c_str());
    if (error) *error = slurp(dir.file("stderr"));
    // A shell that did not exit normally gives -1, which matches neither the 0 nor the 1 that the
    // tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Arguments as a file written with types only where needed holds them: a level's object list
// (game classes) and, in another call, one of its objects; a List<string> ending in nulls and a
// List<int>; every class record without member types.
Replay untypedArguments() {
    using namespace wd::nrbf;
    Graph level = EditorMapFormat::toGraph(randomLevel(11, 3));
    GraphBuilder b;
    // Copies the level's third root member, its object list, into the new builder, so that it
    // shares one graph with the lists made below.
    Value list = GraphImporter(b, level).copy(level.items(level.root)[2]);
    const char* mscorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    // Only two of the four slots are set, so the array ends in two nulls. The list made over it
    // gets a size of 2.
    uint32_t strings = b.array(RecordType::ArraySingleString, MemberType::ofString(), 4);
    b.set(strings, 0, b.text("first"));
    b.set(strings, 1, b.text("second"));
    int32_t numbers[] = {3, -1, 7};
    uint32_t ints = b.primitiveArray(PrimitiveType::Int32, numbers, 3);
    Value lists[2];
    // The first pass makes the string list with size 2, the second the integer list with size 3.
    for (int i = 0; i < 2; ++i) {
        uint32_t cls = GenericList::addClass(b, i ? "System.Int32" : "System.String", mscorlib);
        lists[i] = Value::ofNode(GenericList::make(b, cls, i ? ints : strings, i ? 3 : 2));
    }
    // Has to come after the last class is added and before finish(), so that it reaches the copied
    // game classes and both list classes alike.
    for (auto& c : b.graph().classes) c.typed = false;
    // All four events hold this one graph and differ only in the value they point at.
    auto graph = std::make_shared<Graph>(b.finish(0));
    Replay r;
    r.Events.push_back(ReplayEvent{1, "Level", "Place", ReplayStoredValue{graph, list}});
    r.Events.push_back(ReplayEvent{2, "Level", "Name", ReplayStoredValue{graph, lists[0]}});
    r.Events.push_back(ReplayEvent{3, "Level", "Count", ReplayStoredValue{graph, lists[1]}});
    // Goes through the list's first member, its array, to the object in slot 1. The argument is
    // thus a node that the first event's list holds too.
    r.Events.push_back(
        ReplayEvent{4, "Level", "Place", ReplayStoredValue{graph, graph->items(graph->items(list.node)[0].node)[1]}});
    return r;
}

} // namespace

// Our own writers make the input files, then one script runs both directions on each. Files are
// compared byte by byte and a mismatch prints the case's name, so empty output together with exit
// code 0 means success.
TEST(LevelTool, DumpAndBuildGiveBackEveryFileExactly) {
    auto cases = sampleCases();
    for (auto& c : randomCases(7)) cases.push_back(std::move(c));
    cases.push_back({"untyped-arguments", untypedArguments()});
    // Null lists, as other copies of the game may write them.
    EditorMap noList("No list");
    noList.paramIsNull = true;
    cases.push_back({"null-list-level", noList});
    Replay noLists;
    noLists.EventsIsNull = true;
    // The list of curves is present here and holds one curve whose own key list is null, which
    // covers the nested flag as well.
    noLists.Curves.emplace_back(ReplayCurve{});
    noLists.Curves[0]->KeysIsNull = true;
    cases.push_back({"null-list-replay", noLists});
    // Slots that share one object, written as {"sameAs": slot}.
    EditorMap sharing = randomLevel(5, 3);
    sharing.param.push_back(sharing.param[0]);
    // The level has three objects, so the copy pushed above is slot 3, and the pair ties it to
    // slot 0.
    sharing.sharedParam = {{3, 0}};
    cases.push_back({"shared-slots-level", sharing});
    Replay sharedCalls;
    ReplayEvent call{1, "Level/TNT", "Explode", int32_t(2)};
    // Slots 0, 2 and 3 hold equal calls around a null in slot 1. The pairs below make them one
    // object instead of three equal ones.
    sharedCalls.Events = {call, std::nullopt, call, call};
    sharedCalls.SharedEvents = {{2, 0}, {3, 0}};
    sharedCalls.Curves = {ReplayCurve{}, ReplayCurve{}};
    sharedCalls.SharedCurves = {{1, 0}};
    cases.push_back({"shared-slots-replay", sharedCalls});
    DismountData noArrays;
    noArrays.PropNamesIsNull = noArrays.SpawnedIdsIsNull = true;
    cases.push_back({"null-list-summary", noArrays});
    // NaNs of other bits and negative zero, which a plain JSON number cannot hold.
    EditorMap odd("Odd floats");
    odd.camOrthor = fromBits(0x7fc00001);
    // 0xffc00000 is a NaN with its sign bit set, so it differs from the usual 0x7fc00000 in that
    // bit alone.
    odd.boundX = {fromBits(0xffc00000), -0.0f};
    odd.boundY = {-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max()};
    // This case must stay the last one added, because the checks at the end open the JSON of the
    // last index and expect a level.
    cases.push_back({"odd-floats", odd});
    wdtest::TempDir dir;
    // One shell for all files: dump each, build it back, compare.
    std::string script = "set -e; T=" + std::string(WD_LEVEL_TOOL) + "; cd " + dir.path() + ";";
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string file = "f" + std::to_string(i) + extension(cases[i]);
        spit(dir.file(file), write(cases[i]));
        script += " $T dump " + file + " > " + file + ".json; $T build " + file + ".json again" + extension(cases[i]) + "; cmp " +
                  file + " again" + extension(cases[i]) + " || echo " + cases[i].name + ";";
    }
    // The script stands in single quotes, so neither a path nor a case name may contain one. The
    // quotes also leave $T for the inner shell, which sets it.
    std::string command = "sh -c '" + script + "' >" + dir.file("out") + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << slurp(dir.file("out"));
    EXPECT_EQ(slurp(dir.file("out")), "") << "these files changed in a round trip";
    // Looks into the dump itself, since an equal round trip alone would not show how these floats
    // are spelled in JSON.
    std::string json = slurp(dir.file("f" + std::to_string(cases.size() - 1) + ".lvl.json"));
    EXPECT_NE(json.find("\"NaN:0x7fc00001\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"-Infinity\""), std::string::npos);
}

// Dumps one valid level, then changes a single place in a copy for each case, so that the reported
// error can only come from that change.
TEST(LevelTool, BuildRefusesWhatDoesNotFitWithThePathAndTheReason) {
    wdtest::TempDir dir;
    // Two objects are needed, as the cases address both param[0] and param[1].
    EditorMap level = randomLevel(3, 2);
    spit(dir.file("base.lvl"), EditorMapFormat::write(level));
    ASSERT_EQ(tool(dir, "dump " + dir.file("base.lvl"), nullptr, dir.file("base.json")), 0);
    const auto base = nlohmann::ordered_json::parse(slurp(dir.file("base.json")));
    struct Case {
        const char* pointer;
        nlohmann::ordered_json value;
        const char* error;
    };
    // Several values sit just past a limit: 2147483648 is 2^31, one above the largest 32-bit
    // integer, and 3155378976000000000 is one tick past the last .NET date. 0x00000001 is a tiny
    // number, as a NaN needs all exponent bits set. "QUJD=" has five characters, not a multiple of
    // four. Slot 0 has no earlier slot, so it cannot be the same as slot 0.
    const Case cases[] = {
        {"/param/0/id", 2147483648LL, "param[0].id: 2147483648 does not fit a 32-bit integer"},
        {"/param/1/speed", 1.9, "param[1].speed: expected an integer"},
        {"/param/0/id", true, "param[0].id: expected an integer"},
        {"/isInvalid", 1, "isInvalid: expected true or false"},
        {"/param/1/angle", 1e39, "param[1].angle: 1e+39 is beyond the range of a 32-bit float"},
        {"/time/ticks", 4611686018427387904LL, "time.ticks: 4611686018427387904 does not fit the date range"},
        {"/time/ticks", -1, "time.ticks: -1 does not fit the date range"},
        {"/time/ticks", 3155378976000000000LL, "does not fit the date range"},
        {"/time/kind", "summer", "time.kind: unknown time kind"},
        {"/camPos", nlohmann::ordered_json::array({1}), "camPos: expected an array of 2 numbers"},
        {"/camOrthor", "NaN:0x00000001", "holds the bits of no NaN"},
        {"/image", "QUJD=", "image: base64 text whose length"},
        {"/param/0/extra", 5, "param[0]: unknown member \"extra\""},
        {"/mapName", 5, "mapName: expected a string"},
        {"/param/0", {{"sameAs", 0}}, "param[0].sameAs: 0 does not fit an earlier slot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        // Starts again from the untouched dump, so changes do not add up from case to case.
        auto j = base;
        // Assigning through a pointer creates a member that does not exist yet, which is how
        // "extra" gets in; for /param/0 it replaces the whole object.
        j[nlohmann::ordered_json::json_pointer(c.pointer)] = c.value;
        spit(dir.file("bad.json"), j.dump());
        std::string error;
        EXPECT_EQ(tool(dir, "build " + dir.file("bad.json") + " " + dir.file("bad.lvl"), &error), 1);
        // Matches a part of the message, so a case may leave out the path or the end of the text.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // A missing member is named too.
    auto j = base;
    j.erase("canUpload");
    spit(dir.file("bad.json"), j.dump());
    std::string error;
    EXPECT_EQ(tool(dir, "build " + dir.file("bad.json") + " " + dir.file("bad.lvl"), &error), 1);
    EXPECT_NE(error.find("missing member \"canUpload\""), std::string::npos) << error;
}

// check refuses a file whose arguments other copies of the game cannot read, and says why.
TEST(LevelTool, CheckRefusesArgumentsOtherCopiesCannotRead) {
    wdtest::TempDir dir;
    struct Case {
        // Also decides the expected exit code below: "fine" must give 0, any other name 1.
        const char* name;
        std::string file;
        const char* reason;
    };
    const Case cases[] = {
        {"crafted", replayWithArgument([](auto& b) {
             return untypedObject(b, "Pickup", {{"a", 723466}, {"b", 7}});
         }),
         "class Pickup is stored without member types"},
        {"exponent", replayWithArgument([](auto& b) { return decimal(b, "1.0e+5"); }), "\"1.0e+5\" is not a Decimal number"},
        {"fine", replayWithArgument([](auto& b) { return decimal(b, "1.5"); }), "a valid replay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spit(dir.file("f.rpl"), c.file);
        // The verdict is read from standard output for refused and accepted files alike, unlike
        // the build errors above, which come from stderr.
        EXPECT_EQ(tool(dir, "check " + dir.file("f.rpl"), nullptr, dir.file("out")), std::string(c.name) == "fine" ? 0 : 1);
        EXPECT_NE(slurp(dir.file("out")).find(c.reason), std::string::npos) << slurp(dir.file("out"));
    }
}

// The fuzz seeds are what the writer writes (WD_WRITE_SEEDS=1 writes them again).
TEST(LevelTool, TheReplaySeedIsTheWritersOwn) {
    // Lies in the source tree, not in a temporary directory, so writing the seed again changes the
    // checkout.
    std::string path = std::string(WD_SOURCE_DIR) + "/tests/platform/nrbf/seeds/replay-mixed.rpl";
    for (const auto& c : sampleCases()) {
        if (c.name != "replay-mixed") continue;
        std::string bytes = ReplayFormat::write(std::get<Replay>(c.graph));
        // Written before the comparison, so a run that regenerates the seed compares the new file.
        if (std::getenv("WD_WRITE_SEEDS")) spit(path, bytes);
        // Compares inside EXPECT_TRUE so that a failure does not print the binary contents.
        EXPECT_TRUE(slurp(path) == bytes) << "regenerate with WD_WRITE_SEEDS=1";
        // Equal bytes do not show that the reader accepts them, so the seed is also read back and
        // compared by content.
        EXPECT_TRUE(ReplayFormat::read(slurp(path)).sameContent(std::get<Replay>(c.graph)));
    }
}
