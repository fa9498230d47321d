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


// Replay arguments of kinds the game does not pass itself, by the reference tool's keys ("game"
// twice: one object two calls share).
const char* kKeyedArguments[] = {"u8",  "i8",      "i16",       "u16",     "char",    "u32",     "u64",    "dec",  "dt",
                                 "ts",  "enum",    "enum-byte", "arr-i32", "arr-str", "arr-obj", "arr-2d", "game", "game"};

std::string keyedCase() {
    std::string text = "R 0 " + std::to_string(std::size(kKeyedArguments)) + "\n";
    float t = 0;
    for (const char* key : kKeyedArguments) {
        ReplayEvent e{t += 0.25f, "Level/Doll", "Pick", {}};
        std::string line = describe(Replay{{}, {e}, nullptr});
        line = line.substr(line.find('\n') + 1);   // the event's line alone
        line = line.substr(0, line.rfind(" null")); // its parameter by key instead
        text += line + " key " + key + "\n";
    }
    return text;
}

bool runMono(const wdtest::TempDir& dir, const char* mode) {
    std::string run = "cd " + dir.path() + " && TZ=UTC mono Assembly-CSharp.exe " + dir.path() + " " + mode + " >mono.log 2>&1";
    return std::system(run.c_str()) == 0;
}

} // namespace

// Every sample and random case both ways: the reference writes it with types always (our bytes
// must be the same) and with types only where needed (we must read the same values); it reads
// what we wrote. The keyed case carries arguments of every other kind: we read them from the
// reference's stream and write them back byte for byte.
TEST(MonoReference, OurStreamsMatchTheReferenceFormatterBothWays) {
    if (!onPath("mcs") || !onPath("mono")) GTEST_SKIP() << "mcs or mono is not installed (Debian mono-mcs, mono-runtime)";
    wdtest::TempDir dir;
    const std::string tools = std::string(WD_SOURCE_DIR) + "/tests/platform/nrbf/mono";
    auto cases = sampleCases();
    for (auto& c : randomCases(20261224)) cases.push_back(std::move(c));

    std::string description;
    std::filesystem::create_directories(dir.file("ours"));
    for (const auto& c : cases) description += "case " + c.name + " " + kindOf(c) + "\n" + describeCase(c) + "end\n";
    description += "case replay-keyed replay\n" + keyedCase() + "end\n";
    spit(dir.file("cases.txt"), description);

    std::string compile = "mcs -target:library -out:" + dir.file("Wreckdoll.Engine.dll") + " " + tools + "/EngineTypes.cs && mcs -r:" +
                          dir.file("Wreckdoll.Engine.dll") + " -out:" + dir.file("Assembly-CSharp.exe") + " " + tools +
                          "/NrbfReference.cs";
    ASSERT_EQ(std::system((compile + " >" + dir.file("mcs.log") + " 2>&1").c_str()), 0) << slurp(dir.file("mcs.log"));
    // Local times are stored as wall-clock ticks; a fixed zone keeps the runtime from converting them.
    ASSERT_TRUE(runMono(dir, "write")) << slurp(dir.file("mono.log"));
    auto built = parseDescribed(slurp(dir.file("expected-described.txt")));

    for (const auto& c : cases) spit(dir.file("ours/" + c.name + ".bin"), writeCase(c));
    // The keyed arguments come from the reference's stream, through our reader and writer.
    std::string keyedReference = slurp(dir.file("mono/replay-keyed.bin"));
    Replay keyed;
    try {
        keyed = ReplayFormat::read(keyedReference);
    } catch (const std::exception& e) {
        FAIL() << "the keyed arguments: " << e.what();
    }
    std::string keyedOurs = ReplayFormat::write(keyed);
    spit(dir.file("ours/replay-keyed.bin"), keyedOurs);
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
    SCOPED_TRACE("replay-keyed");
    EXPECT_EQ(describe(keyed), built["replay-keyed"]) << "we read the keyed arguments differently";
    EXPECT_TRUE(keyedOurs == keyedReference) << firstDifference(keyedOurs, keyedReference);
    EXPECT_EQ(described["replay-keyed"], built["replay-keyed"]) << "the reference formatter read our keyed arguments differently";
}
