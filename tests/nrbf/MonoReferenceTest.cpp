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
#include "replay/DismountDataFormat.h"
#include "replay/ReplayFormat.h"
#include "support/TempDir.h"

using namespace nrbftest;

namespace {

// The shell's "command -v" exits with 0 only when it finds the tool; its output is discarded.
bool onPath(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// A file that cannot be opened gives an empty string, so a missing result shows up as a failed
// comparison and not as an exception.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the bytes are written out before
// the tools run.
void spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The kind follows the case name in the header line of the description, where it tells the tool
// which sort of graph comes next.
const char* kindOf(const SampleCase& c) {
    return std::holds_alternative<EditorMap>(c.graph) ? "level" : std::holds_alternative<Replay>(c.graph) ? "replay" : "dismount";
}

// The branches use if constexpr because each format takes only its own type; a plain if would have
// to compile every call for every type.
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

// An exception becomes text, so one unreadable stream fails its own comparison and the remaining
// cases still run.
std::string readAndDescribe(const SampleCase& c, const std::string& bytes) {
    try {
        if (std::holds_alternative<EditorMap>(c.graph)) return describe(EditorMapFormat::read(bytes));
        if (std::holds_alternative<Replay>(c.graph)) return describe(ReplayFormat::read(bytes));
        return describe(DismountDataFormat::read(bytes));
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

// When one stream is the beginning of the other, the reported position is the shorter length: 100
// bytes that match the start of 120 give byte 100.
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
            // The name runs from position 5 to the next space. In "case level-new level" that
            // space is at 14, so 9 characters are taken. Case names therefore must not contain
            // spaces.
            name = line.substr(5, line.find(' ', 5) - 5);
            body.clear();
        } else if (line == "end") {
            // A block is stored only at its "end" line, so one that was cut off is missing from
            // the map. No line of a description may be just "end" or begin with "case ".
            out[name] = body;
        } else {
            body += line + "\n";
        }
    }
    return out;
}

} // namespace

TEST(MonoReference, OurStreamsMatchTheReferenceFormatterBothWays) {
    if (!onPath("mcs") || !onPath("mono")) GTEST_SKIP() << "mcs or mono is not installed (Debian mono-mcs, mono-runtime)";
    wdtest::TempDir dir;
    const std::string tools = std::string(WD_SOURCE_DIR) + "/tests/nrbf/mono";
    auto cases = sampleCases();

    std::string description;
    // The directory must exist first, since opening an output stream does not create it.
    std::filesystem::create_directories(dir.file("ours"));
    for (const auto& c : cases) {
        description += "case " + c.name + " " + kindOf(c) + "\n" + describeCase(c) + "end\n";
        spit(dir.file("ours/" + c.name + ".bin"), writeCase(c));
    }
    spit(dir.file("cases.txt"), description);

    // The output names matter: BinaryFormatter writes the assembly name of a class into the
    // stream, so other names would change the bytes. The library is built first because the
    // program refers to it.
    std::string compile = "mcs -target:library -out:" + dir.file("Wreckdoll.Engine.dll") + " " + tools + "/EngineTypes.cs && mcs -r:" +
                          dir.file("Wreckdoll.Engine.dll") + " -out:" + dir.file("Assembly-CSharp.exe") + " " + tools +
                          "/NrbfReference.cs";
    ASSERT_EQ(std::system((compile + " >" + dir.file("mcs.log") + " 2>&1").c_str()), 0) << slurp(dir.file("mcs.log"));
    // Local times are stored as wall-clock ticks; a fixed zone keeps the runtime from converting them.
    std::string run = "cd " + dir.path() + " && TZ=UTC mono Assembly-CSharp.exe " + dir.path() + " >mono.log 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << slurp(dir.file("mono.log"));

    auto described = parseDescribed(slurp(dir.file("ours-described.txt")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected = describeCase(c);
        std::string ours = writeCase(c);
        std::string reference = slurp(dir.file("mono/" + c.name + ".bin"));
        // Compared inside EXPECT_TRUE so that a failure prints sizes and a position, not two
        // binary streams.
        EXPECT_TRUE(ours == reference) << firstDifference(ours, reference);
        // A case missing from the tool's output gives an empty string here, which fails the
        // comparison.
        EXPECT_EQ(described[c.name], expected) << "the reference formatter read our stream differently";
        EXPECT_EQ(readAndDescribe(c, reference), expected) << "we read the reference stream differently";
    }
}
