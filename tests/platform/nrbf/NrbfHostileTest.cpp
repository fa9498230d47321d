// Damaged and hostile streams: each gives a FormatError quickly and in bounded memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SampleGraphs.h"
#include "StreamBytes.h"
#include "editor/EditorMapFormat.h"
#include "editor/GameLibrary.h"
#include "platform/nrbf/NrbfReader.h"
#include "replay/ReplayFormat.h"

// Defined with the fuzz target and linked into the test binary. It catches FormatError itself and
// returns 0; a round trip that differs traps, which ends the whole test run instead of failing one
// expectation.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

using namespace nrbftest;
using wd::nrbf::FormatError;

namespace {

// An empty result means the stream was accepted. Only the record layer runs here, with no class
// layouts and no file mapping, and an exception other than FormatError passes through to fail the
// test.
std::string errorOf(const std::string& bytes) {
    try {
        wd::nrbf::read(bytes);
        return "";
    } catch (const FormatError& e) {
        return e.what();
    }
}

// The header names object 1 as the root, so a case that should be valid has to define id 1.
StreamBytes withHeader() {
    StreamBytes s;
    s.header(1);
    return s;
}

} // namespace

TEST(HostileStreams, EveryTruncationOfALevelFails) {
    std::string whole = EditorMapFormat::write(randomLevel(7, 5));
    // Starts at the empty stream and stops one byte short of the whole, so the longest prefix
    // lacks only the message end. Each prefix is a fresh copy, making the cost quadratic; keep the
    // level small.
    for (size_t n = 0; n < whole.size(); ++n)
        EXPECT_THROW(EditorMapFormat::read(whole.substr(0, n)), FormatError) << "prefix of " << n << " bytes";
}

TEST(HostileStreams, MalformedRecordsGiveClearErrors) {
    struct Case {
        const char* name;
        std::string bytes;
        // A part of the expected message; an empty text means the stream must be accepted.
        const char* error;
    };
    StreamBytes deep = withHeader();
    // Each object's only member is the next object's record, so a reader that recurses goes one
    // level down per round. The ids run from -1 to -10000 to stay distinct, and the stream is left
    // without an end because the depth limit has to stop it first.
    for (int i = 0; i < 10000; ++i) deep.u8(4).i32(-i - 1).str("S").members({"m"}).u8(3).str("S");
    StreamBytes chain = withHeader();
    chain.u8(4).i32(1).str("S").members({"m"}).u8(2);
    // A library record does not fill the member it stands before, so the reader must pass over all
    // 100,000 of them before the null that is the value. This has to be a loop: one call per
    // record would use up the stack.
    for (int i = 0; i < 100000; ++i) chain.library(100 + i, "L");
    chain.null().end();
    // The huge counts come with almost no data behind them, so they must be checked against the
    // bytes left before memory is reserved. The string's length ff ff ff ff 07 carries seven bits
    // a byte: 28 set bits and then 7 << 28, which is 2147483647. Two billion nulls are valid,
    // since one short record stands for the whole run.
    std::vector<Case> cases = {
        {"no header", StreamBytes().u8(11).bytes(), "header"},
        {"unknown record", withHeader().u8(42).bytes(), "unexpected record type 42"},
        {"reference at top level", withHeader().ref(1).end().bytes(), "top level"},
        {"no message end", withHeader().string(1, "a").bytes(), "message end"},
        {"missing root", withHeader().string(2, "a").end().bytes(), "root object 1"},
        {"duplicate id", withHeader().string(1, "a").string(1, "b").end().bytes(), "used twice"},
        {"dangling reference", withHeader().u8(16).i32(1).i32(1).ref(77).end().bytes(), "missing object id 77"},
        {"class-with-id before its class", withHeader().u8(1).i32(1).i32(5).end().bytes(), "unknown class metadata"},
        {"undefined library", withHeader().u8(5).i32(1).str("C").members({}).i32(9).end().bytes(), "library id 9"},
        {"string of two billion bytes", withHeader().u8(6).i32(1).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0x07).bytes(),
         "truncated"},
        {"primitive array of two billion longs", withHeader().u8(15).i32(1).i32(2000000000).u8(9).bytes(), "exceeds the stream"},
        {"object array of two billion nulls", withHeader().u8(16).i32(1).i32(2000000000).nulls(2000000000).end().bytes(), ""},
        {"member count of two billion", withHeader().u8(4).i32(1).str("C").i32(2000000000).bytes(), "exceeds the stream"},
        {"null run past its array", withHeader().u8(16).i32(1).i32(3).nulls256(4).end().bytes(), "passes the end"},
        {"null run as a member", withHeader().u8(4).i32(1).str("C").members({"m"}).u8(2).nulls256(2).end().bytes(),
         "member position"},
        {"rank 1000", withHeader().u8(7).i32(1).u8(2).i32(1000).bytes(), "rank"},
        {"deep nesting", deep.bytes(), "nest deeper"},
        {"negative length", withHeader().u8(17).i32(1).i32(-5).bytes(), "negative"},
        {"invalid primitive", withHeader().u8(15).i32(1).i32(1).u8(4).bytes(), "primitive type 4"},
        {"libraries chained in a member", chain.bytes(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error = errorOf(c.bytes);
        // Handled apart because find("") matches at 0 in any message, so the check below would
        // pass whatever the error was.
        if (*c.error == 0) {
            EXPECT_EQ(error, "") << "valid, and cheap to read";
            continue;
        }
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(HostileStreams, CyclesReadAsAGraphAndFailAsALevel) {
    // An object whose member refers to itself, and a level whose list holds the level itself.
    StreamBytes self = withHeader();
    // The reference to id 1 is met while object 1 is still being read, so it can only be resolved
    // if the id is known before the object is complete.
    self.u8(4).i32(1).str("Node").members({"next"}).u8(2).ref(1).end();
    wd::nrbf::Graph g = wd::nrbf::read(self.bytes());
    EXPECT_EQ(g.items(g.root)[0].node, g.root);

    std::string level = EditorMapFormat::write(EditorMap("Loop"));
    // The root refers to its list as id 4 (see the writer's numbering); point that reference at the root.
    auto at = level.find(std::string("\x09\x04\x00\x00\x00", 5));
    ASSERT_NE(at, std::string::npos);
    // Byte 0x09 marks a reference and the id follows low byte first, so changing 4 to 1 here
    // redirects it without moving any other byte.
    level[at + 1] = 1;
    EXPECT_THROW(EditorMapFormat::read(level), FormatError);
}

TEST(HostileStreams, WrongRootsAndWrongKindsAreRejected) {
    // Both files are well-formed streams, so the refusal has to come from the mapping's check of
    // the root class.
    EXPECT_THROW(EditorMapFormat::read(ReplayFormat::write(Replay{})), FormatError) << "a replay is not a level";
    EXPECT_THROW(ReplayFormat::read(EditorMapFormat::write(EditorMap("x"))), FormatError) << "a level is not a replay";
    // A list whose _size claims more items than its array holds.
    wd::nrbf::Graph g = wd::nrbf::read(EditorMapFormat::write(randomLevel(1, 3)));
    uint32_t list = g.items(g.root)[size_t(g.classOf(g.root).memberIndex("param"))].node;
    // Changed in the graph, not in the bytes: the value stays an Int32 and only the claim it makes
    // is false. A member's value lies at its node's first value plus the member's index.
    g.values[g.nodes[list].first + uint32_t(g.classOf(list).memberIndex("_size"))] = wd::nrbf::Value::ofInt32(5);
    try {
        EditorMapFormat::fromGraph(g);
        FAIL() << "an oversized list was accepted";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("list size 5"), std::string::npos) << e.what();
    }
}

// Every damaged byte either still reads as a level or is refused with a FormatError (anything
// else escaping fails the test); the fuzz target's round-trip check runs on each as well.
TEST(HostileStreams, SingleByteDamageNeverCrashes) {
    std::string whole = EditorMapFormat::write(randomLevel(3, 6));
    int refused = 0, read = 0;
    for (size_t i = 0; i < whole.size(); ++i)
        for (uint8_t v : {uint8_t(0), uint8_t(0xff), uint8_t(whole[i] ^ 0x01)}) {
            std::string damaged = whole;
            damaged[i] = char(v);
            try {
                EditorMapFormat::read(damaged);
                ++read;
            } catch (const FormatError&) {
                ++refused;
            }
            // Run on refused files too, since the target also tries the graph as a replay and as a
            // summary.
            ASSERT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size()), 0);
        }
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0) << "damage inside a value (a coordinate's bits) still reads";
}

TEST(HostileStreams, FuzzTargetRunsOverTheSeeds) {
    // New seed files are picked up from the directory without a change here.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(WD_SOURCE_DIR) + "/tests/platform/nrbf/seeds")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::string bytes = s.str();
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0) << entry.path();
    }
}

TEST(HostileStreams, InvalidUtf8IsRefusedWithItsOffset) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"a lone continuation byte", "ab\x80"}, {"an overlong slash", "\xc0\xaf"},       {"a surrogate half", "\xed\xa0\x80"},
        {"a sequence cut short", "ok\xe2\x82"}, {"beyond U+10FFFF", "\xf4\x90\x80\x80"}, {"a byte no UTF-8 has", "\xff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad text is the second string, so the root itself is sound and the check must reach
        // later records.
        std::string error = errorOf(withHeader().string(1, "fine").string(2, c.text).end().bytes());
        EXPECT_NE(error.find("invalid UTF-8 in a string"), std::string::npos) << error;
        // rfind with position 0 tests that the message starts with this text.
        EXPECT_EQ(error.rfind("at byte ", 0), 0u) << error;
        EditorMap named(c.text);
        EXPECT_THROW(EditorMapFormat::write(named), FormatError) << "a name no other copy of the game can read";
    }
    // The offset is the bad byte's own: 17 header + 10 for the first string + 6 before the text, then "ab".
    EXPECT_NE(errorOf(withHeader().string(1, "fine").string(2, "ab\x80").end().bytes()).find("at byte 35:"), std::string::npos);
    // Valid sequences of two, three and four bytes must still pass.
    EXPECT_EQ(errorOf(withHeader().string(1, "Ünïcødé 名前 ✓ 🎉").end().bytes()), "");
}

TEST(HostileStreams, TimesBeyondTheYear9999AreRefusedBothWays) {
    EditorMap late("Late");
    // fromTicks takes a value past the limit, so the refusal is left to the writer. Kind 2 is
    // local time.
    late.time = wd::nrbf::DateTime::fromTicks(wd::nrbf::DateTime::kMaxTicks + 1, 2);
    EXPECT_THROW(EditorMapFormat::write(late), FormatError);
    late.time = wd::nrbf::DateTime::fromTicks(wd::nrbf::DateTime::kMaxTicks, 2);
    std::string bytes = EditorMapFormat::write(late);
    EXPECT_EQ(EditorMapFormat::read(bytes).time, late.time);
    // The same file with one tick more is refused on reading.
    auto raw = [](uint64_t ticks) {
        std::string out(8, 0);
        // The kind sits in the top two bits above the ticks, and the eight bytes go low byte
        // first. The shift binds tighter than the or, so 2 << 62 sets bit 63 alone.
        for (int i = 0; i < 8; ++i) out[size_t(i)] = char((ticks | uint64_t(2) << 62) >> (8 * i));
        return out;
    };
    auto at = bytes.find(raw(wd::nrbf::DateTime::kMaxTicks));
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 8, raw(wd::nrbf::DateTime::kMaxTicks + 1));
    EXPECT_THROW(EditorMapFormat::read(bytes), FormatError);
}

namespace {

// Expects the kind bits to be in the value already, unlike the lambda in the test above.
std::string ticksBytes(uint64_t raw) {
    std::string out(8, 0);
    for (int i = 0; i < 8; ++i) out[size_t(i)] = char(raw >> (8 * i));
    return out;
}

} // namespace

// Arguments that other copies of the game refuse to read (times past the year 9999, Decimal texts
// that are no number or too large, objects of classes stored without member types whose layout
// the game does not know) are refused, naming the value or the class and where it stands.
TEST(HostileStreams, ArgumentsOtherCopiesCannotReadAreRefusedNamingThem) {
    using wd::nrbf::DateTime;
    using wd::nrbf::PrimitiveType;
    using wd::nrbf::Value;
    // One tick too many, with kind 1 in the top two bits. The message is expected to give the
    // ticks without those bits.
    const uint64_t late = uint64_t(DateTime::kMaxTicks + 1) | uint64_t(1) << 62;
    struct Case {
        const char* name;
        std::string file;
        std::string named;  // in the message
        std::string marker; // the bytes the message's offset points at (less `before`)
        // How far the offset lies ahead of the marker: 0 for a time's own bytes, 1 for the length
        // byte before a Decimal's text, 5 for the record type and four-byte id before a class
        // name. The class markers start with the name's length byte.
        size_t before;
    };
    // The largest Decimal, 79228162514264337593543950335, has 29 digits, so 30 nines are too many.
    const std::string nines(30, '9');
    const Case cases[] = {
        {"a time past 9999", replayWithArgument([&](auto&) { return Value::ofDateTime(late); }), "3155378976000000000 ticks",
         ticksBytes(late), 0},
        {"a time past 9999 in an array", replayWithArgument([&](auto& b) {
             // The first time is valid, so the offset must point at the second element and not at
             // the start of the array.
             uint64_t times[] = {0, late};
             return Value::ofNode(b.primitiveArray(PrimitiveType::DateTime, times, 2));
         }),
         "beyond the year 9999", ticksBytes(late), 0},
        {"a Decimal with a letter", replayWithArgument([](auto& b) { return decimal(b, "0.0x0001"); }), "\"0.0x0001\" is not",
         "0.0x0001", 1},
        {"a Decimal with an exponent", replayWithArgument([](auto& b) { return decimal(b, "1.0e+5"); }), "\"1.0e+5\" is not",
         "1.0e+5", 1},
        {"a Decimal with two points", replayWithArgument([](auto& b) { return decimal(b, "1.2.3"); }), "\"1.2.3\" is not",
         "1.2.3", 1},
        {"a Decimal of 30 nines", replayWithArgument([&](auto& b) { return decimal(b, nines); }), "beyond the range of a Decimal",
         nines, 1},
        {"an enum without member types", replayWithArgument([](auto& b) {
             return untypedObject(b, "PropKind", {{"value__", 7}});
         }),
         "class PropKind is stored without member types", "\x08PropKind", 5},
        {"a crafted object that read as nulls", replayWithArgument([](auto& b) {
             // 723466 is 0x0b0a0a; low byte first it starts 0a 0a 0b, which a reader taking the
             // members for records would see as two nulls and a message end. The layout must
             // therefore be refused, not guessed.
             return untypedObject(b, "Pickup", {{"a", 723466}, {"b", 7}});
         }),
         "class Pickup is stored without member types", "\x06Pickup", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Finds the first match, so a marker must not occur earlier in the file.
        size_t at = c.file.find(c.marker);
        ASSERT_NE(at, std::string::npos);
        try {
            ReplayFormat::read(c.file);
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
            // The colon closes the number, so offset 35 cannot pass for 350.
            EXPECT_EQ(message.rfind("at byte " + std::to_string(at - c.before) + ":", 0), 0u) << message;
        }
    }
    // What other copies read is read and written back as it was.
    for (const char* text :
         {"12.345", " -1,000.50 ", "5-", "79228162514264337593543950335.4", "0.00000000000000000000000000000001"}) {
        SCOPED_TRACE(text);
        std::string file = replayWithArgument([&](auto& b) { return decimal(b, text); });
        // Compares whole files, so the text must be kept as it stands: spaces, thousands commas, a
        // trailing minus and digits beyond a Decimal's precision would be lost if it were parsed
        // and printed again.
        EXPECT_TRUE(ReplayFormat::write(ReplayFormat::read(file)) == file);
    }
}
