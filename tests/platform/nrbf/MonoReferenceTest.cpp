// Our writer and reader against the reference BinaryFormatter (Mono): the tool in mono/ builds the
// same graphs from a shared description, writes them, and reads back what we wrote. One compile
// and one Mono run for all cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "Describe.h"
#include "SampleGraphs.h"
#include "editor/EditorMapFormat.h"
#include "editor/GameLibrary.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"
#include "replay/DismountDataFormat.h"
#include "replay/ReplayFormat.h"
#include "platform/base/Random.h"
#include "support/TempDir.h"

using namespace nrbftest;

namespace {

bool onPath(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

const char* kindOf(const SampleCase& c) {
    return std::holds_alternative<EditorMap>(c.graph) ? "level" : std::holds_alternative<Replay>(c.graph) ? "replay" : "dismount";
}

std::string writeCase(const SampleCase& c) {
    return std::visit(
        [](const auto& g) -> std::string {
            using T = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<T, EditorMap>) return EditorMapFormat::write(g);
            else if constexpr (std::is_same_v<T, Replay>) return ReplayFormat::write(g);
            else return DismountDataFormat::write(g);
        },
        c.graph);
}

std::string describeCase(const SampleCase& c) {
    return std::visit([](const auto& g) { return describe(g); }, c.graph);
}

std::string readAndDescribe(const SampleCase& c, const std::string& bytes) {
    try {
        if (std::holds_alternative<EditorMap>(c.graph)) return describe(EditorMapFormat::read(bytes));
        if (std::holds_alternative<Replay>(c.graph)) return describe(ReplayFormat::read(bytes));
        return describe(DismountDataFormat::read(bytes));
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

std::string firstDifference(const std::string& ours, const std::string& theirs) {
    size_t i = 0;
    while (i < ours.size() && i < theirs.size() && ours[i] == theirs[i]) ++i;
    return "sizes " + std::to_string(ours.size()) + " (ours) and " + std::to_string(theirs.size()) +
           " (reference), first difference at byte " + std::to_string(i);
}

// "case NAME KIND\n...\nend\n" blocks by name.
std::map<std::string, std::string> parseDescribed(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line, name, body;
    while (std::getline(in, line)) {
        if (line.rfind("case ", 0) == 0) {
            name = line.substr(5, line.find(' ', 5) - 5);
            body.clear();
        } else if (line == "end") {
            out[name] = body;
        } else {
            body += line + "\n";
        }
    }
    return out;
}

// Replay arguments of kinds the game does not pass itself, by the reference tool's keys; each key
// is one object, so calls given one key share it. The enums (and the game class holding one) have
// no layout the game knows: a stream without member types cannot be read for them.
const char* kUnknownLayoutArguments[] = {"enum", "enum-byte", "game"};
const char* kKnownLayoutArguments[] = {"u8",
                                       "i8",
                                       "i16",
                                       "u16",
                                       "char",
                                       "u32",
                                       "u64",
                                       "dec",
                                       "dt",
                                       "ts",
                                       "arr-i32",
                                       "arr-str",
                                       "arr-obj",
                                       "arr-2d",
                                       "arr-str-tail",
                                       "arr-obj-tail",
                                       "arr-obj-nulls",
                                       "list-str",
                                       "list-str-one",
                                       "list-obj",
                                       "list-i32",
                                       "arr-level-tail",
                                       "list-level"};

// A replay of one call per key, with `nullEvery`-th events null when not 0.
std::string keyedReplay(const std::vector<std::string>& keys, int nullEvery = 0) {
    std::string text = "R 0 " + std::to_string(keys.size()) + "\n";
    float t = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (nullEvery && i % size_t(nullEvery) == size_t(nullEvery - 1)) {
            text += "N\n";
            continue;
        }
        Replay one;
        one.Events.push_back(ReplayEvent{t += 0.25f, "Level/Doll", "Pick", {}});
        std::string line = describe(one);
        line = line.substr(line.find('\n') + 1);    // the event's line alone
        line = line.substr(0, line.rfind(" null")); // its parameter by key instead
        text += line + " key " + keys[i] + "\n";
    }
    return text;
}

struct KeyedCase {
    std::string name;
    std::string description;
    bool knownLayouts; // every argument's classes have layouts the game knows
};

// The fixed case (every key, twice the game class), and random ones from a fixed seed: keys of
// known layouts in any order and number, some calls null.
std::vector<KeyedCase> keyedCases(uint64_t seed) {
    std::vector<std::string> all(std::begin(kKnownLayoutArguments), std::end(kKnownLayoutArguments));
    std::vector<std::string> known = all;
    for (const char* key : kUnknownLayoutArguments) all.emplace_back(key);
    all.emplace_back("game");
    std::vector<KeyedCase> cases{{"replay-keyed", keyedReplay(all), false}};
    wd::RandomSource rnd(seed);
    for (int n : {1, 7, 40, 120}) {
        std::vector<std::string> keys;
        for (int i = 0; i < n; ++i) keys.push_back(known[size_t(rnd.range(0, int(known.size())))]);
        cases.push_back({"replay-keyed-random-" + std::to_string(n), keyedReplay(keys, rnd.range(0, 6)), true});
    }
    return cases;
}

// Runs wreckdoll-level dump then build on the replay `in`, giving `out`; its error output when it fails.
std::string dumpAndBuild(const wdtest::TempDir& dir, const std::string& in, const std::string& out) {
    spit(out + ".in.rpl", slurp(in));
    std::string command = std::string(WD_LEVEL_TOOL) + " dump " + out + ".in.rpl >" + out + ".json 2>" + dir.file("tool.log") +
                          " && " + WD_LEVEL_TOOL + " build " + out + ".json " + out + ".rpl 2>>" + dir.file("tool.log");
    if (std::system(command.c_str()) != 0) return "wreckdoll-level failed: " + slurp(dir.file("tool.log"));
    std::filesystem::rename(out + ".rpl", out);
    return "";
}

bool runMono(const wdtest::TempDir& dir, const char* mode) {
    std::string run = "cd " + dir.path() + " && TZ=UTC mono Assembly-CSharp.exe " + dir.path() + " " + mode + " >mono.log 2>&1";
    return std::system(run.c_str()) == 0;
}

} // namespace

// Every sample and random case both ways: the reference writes it with types always (our bytes
// must be the same) and with types only where needed (we must read the same values); it reads
// what we wrote. The keyed cases carry arguments of every other kind, arrays and lists ending in
// nulls among them: we read them from the reference's streams of both styles and write them back,
// through the game (read, write) and through wreckdoll-level (dump, build). Written back from the
// stream with types always, they are its bytes; from the other, the reference reads the same
// values from them. A stream without member types holding an enum is refused, naming it.
TEST(MonoReference, OurStreamsMatchTheReferenceFormatterBothWays) {
    if (!onPath("mcs") || !onPath("mono")) GTEST_SKIP() << "mcs or mono is not installed (Debian mono-mcs, mono-runtime)";
    wdtest::TempDir dir;
    const std::string tools = std::string(WD_SOURCE_DIR) + "/tests/platform/nrbf/mono";
    auto cases = sampleCases();
    for (auto& c : randomCases(20261224)) cases.push_back(std::move(c));
    const auto keyed = keyedCases(20270103);
    // Each keyed case is read back by the reference from four files of ours: the game's and the
    // tool's, from either style.
    const char* keyedPaths[] = {"", "-when", "-tool", "-when-tool"};

    std::string description;
    std::filesystem::create_directories(dir.file("ours"));
    for (const auto& c : cases) description += "case " + c.name + " " + kindOf(c) + "\n" + describeCase(c) + "end\n";
    for (const auto& k : keyed)
        for (const char* path : keyedPaths) description += "case " + k.name + path + " replay\n" + k.description + "end\n";
    spit(dir.file("cases.txt"), description);

    std::string compile = "mcs -target:library -out:" + dir.file("Wreckdoll.Engine.dll") + " " + tools +
                          "/EngineTypes.cs && mcs -r:" + dir.file("Wreckdoll.Engine.dll") +
                          " -out:" + dir.file("Assembly-CSharp.exe") + " " + tools + "/NrbfReference.cs";
    ASSERT_EQ(std::system((compile + " >" + dir.file("mcs.log") + " 2>&1").c_str()), 0) << slurp(dir.file("mcs.log"));
    // Local times are stored as wall-clock ticks; a fixed zone keeps the runtime from converting them.
    ASSERT_TRUE(runMono(dir, "write")) << slurp(dir.file("mono.log"));
    auto built = parseDescribed(slurp(dir.file("expected-described.txt")));

    for (const auto& c : cases) spit(dir.file("ours/" + c.name + ".bin"), writeCase(c));
    // The keyed arguments come from the reference's streams, through our reader and writer.
    std::map<std::string, std::string> keyedRead; // what we read, described
    for (const auto& k : keyed) {
        SCOPED_TRACE(k.name);
        for (std::string style : {"", ".when"}) {
            std::string file = dir.file("mono/" + k.name + style + ".bin");
            std::string ours = dir.file("ours/" + k.name + (style.empty() ? "" : "-when"));
            try {
                Replay replay = ReplayFormat::read(slurp(file));
                keyedRead[k.name + style] = describe(replay);
                spit(ours + ".bin", ReplayFormat::write(replay));
            } catch (const std::exception& e) {
                keyedRead[k.name + style] = std::string("error: ") + e.what();
            }
            if (!style.empty() && !k.knownLayouts) continue;
            EXPECT_EQ(dumpAndBuild(dir, file, ours + "-tool.bin"), "");
        }
    }
    ASSERT_TRUE(runMono(dir, "read")) << slurp(dir.file("mono.log"));
    auto described = parseDescribed(slurp(dir.file("ours-described.txt")));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected = describeCase(c);
        EXPECT_EQ(built[c.name], expected) << "the reference tool built another graph than described";
        std::string ours = writeCase(c);
        std::string reference = slurp(dir.file("mono/" + c.name + ".bin"));
        EXPECT_TRUE(ours == reference) << firstDifference(ours, reference);
        EXPECT_EQ(described[c.name], expected) << "the reference formatter read our stream differently";
        EXPECT_EQ(readAndDescribe(c, reference), expected) << "we read the reference stream differently";
        std::string whenNeeded = slurp(dir.file("mono/" + c.name + ".when.bin"));
        EXPECT_EQ(readAndDescribe(c, whenNeeded), expected) << "we read the reference stream without member types differently";
        // Read as a graph and written again, a stream without member types keeps its arrangement.
        std::string again = wd::nrbf::write(wd::nrbf::read(whenNeeded, {}, &gameClassLayouts()));
        EXPECT_TRUE(again == whenNeeded) << firstDifference(again, whenNeeded);
    }
    for (const auto& k : keyed) {
        SCOPED_TRACE(k.name);
        const std::string& expected = built[k.name];
        EXPECT_EQ(keyedRead[k.name], expected) << "we read the keyed arguments differently";
        std::string reference = slurp(dir.file("mono/" + k.name + ".bin"));
        std::string ours = slurp(dir.file("ours/" + k.name + ".bin"));
        EXPECT_TRUE(ours == reference) << firstDifference(ours, reference);
        std::string tool = slurp(dir.file("ours/" + k.name + "-tool.bin"));
        EXPECT_TRUE(tool == reference) << "dump and build: " << firstDifference(tool, reference);
        for (const char* path : keyedPaths) {
            SCOPED_TRACE(path);
            if (std::string(path).find("when") != std::string::npos && !k.knownLayouts) continue;
            EXPECT_EQ(described[k.name + path], expected) << "the reference formatter read our keyed arguments differently";
        }
        std::string whenNeeded = slurp(dir.file("mono/" + k.name + ".when.bin"));
        if (k.knownLayouts) {
            EXPECT_EQ(keyedRead[k.name + ".when"], expected) << "we read the keyed arguments without member types differently";
            std::string again = wd::nrbf::write(wd::nrbf::read(whenNeeded, {}, &gameClassLayouts()));
            EXPECT_TRUE(again == whenNeeded) << firstDifference(again, whenNeeded);
        } else {
            EXPECT_NE(keyedRead[k.name + ".when"].find("class PropKind is stored without member types"), std::string::npos)
                << keyedRead[k.name + ".when"];
        }
    }
}
