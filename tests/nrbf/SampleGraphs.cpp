/*
 * Builds the fixed set of levels, replays and dismount records that the format tests write, read
 * and compare. sampleCases() gathers them under unique names: hand-made graphs for particular
 * rules of the stream, such as shared strings, nulls and odd numbers, and levels from
 * randomLevel() for object counts around the growth steps of a list. Everything comes from
 * constants or a seeded random source, so two calls give equal graphs. That matters because both
 * sides of a comparison are built from the same description.
 */
#include "SampleGraphs.h"

#include <cmath>
#include <limits>

#include "platform/base/Random.h"

namespace nrbftest {
namespace {

// A random object's id is its index in this table, so the 13 names must match the range drawn in
// randomLevel().
const char* kKinds[] = {"GROUND", "FAN", "SAW", "PISTON", "STEAM", "BOXING", "SPEEDUP", "BOUNCE",
                        "ARROW_TURRET", "BLADE_TURRET", "PEDULUM", "TNT", "BRICK_WALL"};

// Kind 2 is Local among the .NET date kinds; the kind is stored along with the ticks.
wd::nrbf::DateTime localTime(int64_t ticks) { return wd::nrbf::DateTime::fromTicks(ticks, 2); }

ReplayCurve curve(std::string path, wd::nrbf::TypeName type, std::string property, int keys) {
    ReplayCurve c;
    c.GameObjectPath = std::move(path);
    c.Type = std::move(type);
    c.PropertyName = std::move(property);
    // Key k is at k / 30, with k * 0.25 - 1 as its second number: key 0 gives 0 and -1, key 4
    // gives about 0.133 and 0. With keys at 0 the curve stays empty.
    for (int k = 0; k < keys; ++k) c.Keys.push_back({k / 30.0f, float(k) * 0.25f - 1});
    return c;
}

} // namespace

// The same seed gives the same level, but only while the order of the draws stays as it is: one
// draw added or moved changes all values after it. Braced lists are evaluated from left to right,
// so the pairs below are fixed too.
EditorMap randomLevel(uint64_t seed, int objects) {
    wd::RandomSource rnd(seed);
    EditorMap m("Random " + std::to_string(seed));
    // A tick is 100 nanoseconds, so the random part spreads the times over 100 seconds.
    m.time = localTime(638000000000000000LL + rnd.range(0, 1000000000));
    m.dollPostion = {rnd.range(-50.f, 50.f), rnd.range(-50.f, 50.f)};
    m.camPos = {rnd.range(-50.f, 50.f), rnd.range(-50.f, 50.f)};
    m.camOrthor = rnd.range(10.f, 80.f);
    m.boundX = {rnd.range(-200.f, -10.f), rnd.range(10.f, 200.f)};
    m.boundY = {rnd.range(-200.f, -10.f), rnd.range(10.f, 200.f)};
    // The length is drawn once, when the loop starts, and is 0 to 63 bytes; 0 leaves the preview
    // empty.
    for (int i = rnd.range(0, 64); i > 0; --i) m.image.push_back(uint8_t(rnd.range(0, 256)));
    m.isInvalid = rnd.range(0, 2) == 1;
    m.canUpload = rnd.range(0, 2) == 1;
    for (int i = 0; i < objects; ++i) {
        EditorObjectParameter p;
        // The upper bound is not included, so the ids are 0 to 12 and stay inside the table.
        p.id = rnd.range(0, 13);
        p.objectName = kKinds[p.id];
        p.pos = {rnd.range(-100.f, 100.f), rnd.range(-100.f, 100.f)};
        p.angle = rnd.range(0.f, 360.f);
        p.baseScale = {1, 1, 1};
        p.scale = {rnd.range(0.5f, 3.f), rnd.range(0.5f, 3.f), 1};
        p.isStaticObject = rnd.range(0, 2) == 1;
        // About one object in three has no speed. The second draw happens only for the others, so
        // the number of draws differs between objects.
        p.speed = rnd.range(0, 3) == 0 ? EditorObjectParameter::kNoSpeed : rnd.range(-5, 20);
        m.param.push_back(p);
    }
    return m;
}

// The names serve as file names and as words in a header line, so they must be unique and free of
// spaces.
std::vector<SampleCase> sampleCases() {
    std::vector<SampleCase> cases;
    cases.push_back({"level-new", EditorMap("My Level")});

    EditorMap small("Level 1");
    small.time = localTime(637000000000000000LL);
    // Contains 0 and 255, so code that handled the preview as text would damage it.
    small.image = {0x89, 'P', 'N', 'G', 0, 255};
    for (int i = 0; i < 3; ++i) {
        EditorObjectParameter p;
        p.id = i;
        p.objectName = i % 2 ? "FAN" : "SAW";
        p.pos = {1.5f * i, -2};
        p.angle = 90;
        p.baseScale = {1, 1, 1};
        p.scale = {2, 2, 1};
        p.speed = i == 1 ? 7 : EditorObjectParameter::kNoSpeed;
        small.param.push_back(p);
    }
    cases.push_back({"level-small", small});

    // Names equal to each other and to the level's own name are one string in the file.
    EditorMap same("GROUND");
    for (int i = 0; i < 6; ++i) {
        EditorObjectParameter p;
        p.objectName = "GROUND";
        same.param.push_back(p);
    }
    cases.push_back({"level-shared-names", same});

    // Characters of two and three bytes in UTF-8: a string's length prefix in the stream counts
    // bytes, not characters.
    EditorMap odd("Ünïcødé 名前 ✓");
    odd.time = wd::nrbf::DateTime::fromTicks(5, 0);
    EditorObjectParameter weird;
    weird.objectName = "";
    // NaN is not equal to itself and -0 equals 0, so an ordinary comparison would misjudge these
    // values; bytes or text tell them apart.
    weird.angle = std::numeric_limits<float>::quiet_NaN();
    weird.pos = {-0.0f, std::numeric_limits<float>::infinity()};
    weird.speed = std::numeric_limits<int32_t>::max();
    odd.param.push_back(weird);
    cases.push_back({"level-odd-values", odd});

    // Sizes at and just past the doubling of a list's array: 4 and 8 fill it exactly, while 5
    // leaves 3 nulls in 8 places, 9 leaves 7 in 16, 17 leaves 15 in 32 and 33 leaves 31 in 64.
    for (int n : {4, 5, 8, 9, 17, 33})
        cases.push_back({"level-random-" + std::to_string(n), randomLevel(uint64_t(n), n)});
    cases.push_back({"level-600", randomLevel(600, 600)}); // 424 trailing nulls

    cases.push_back({"replay-empty", Replay{}});

    // Paths and types repeat here, some of them not in a row, and the key counts include 0 and 1.
    Replay mixed;
    mixed.Curves.push_back(curve("Level/Doll/Head", ReplayTypes::Transform, "localPosition.x", 5));
    mixed.Curves.push_back(curve("Level/Doll/Head", ReplayTypes::Transform, "localPosition.y", 5));
    mixed.Curves.push_back(curve("Level/Doll/Head", ReplayTypes::SpriteRenderer, "m_Color.r", 1));
    mixed.Curves.push_back(curve("Main Camera", ReplayTypes::Camera, "orthographic size", 0));
    mixed.Curves.push_back(curve("Score", ReplayTypes::ScoreReplayElement, "_score", 9));
    mixed.Curves.push_back(curve("Level/Doll/Chest", ReplayTypes::Transform, "localRotation.w", 0));
    // Covers each kind of event argument used here, from none to vectors. 1 << 40 does not fit in
    // 32 bits, and the last string equals the events' own object path.
    ReplayParameter params[] = {std::monostate{}, true, int32_t(-3), int64_t(1) << 40, 2.5f, 0.1, wd::SharedString("Boom"),
                                CustomVector2{1, 2}, CustomVector3{1, 2, 3}, wd::SharedString("Level/Doll")};
    float t = 0;
    // The time grows before it is used, so the ten events lie at 0.5 to 5.0.
    for (const auto& p : params) mixed.Events.push_back(ReplayEvent{t += 0.5f, "Level/Doll", "Explode", p});
    cases.push_back({"replay-mixed", mixed});

    Replay oneType;
    for (const char* axis : {"localPosition.x", "localPosition.y", "localPosition.z", "localScale.x", "localScale.y"})
        oneType.Curves.push_back(curve("Level/Saw", ReplayTypes::Transform, axis, 4));
    cases.push_back({"replay-one-type", oneType});

    Replay untyped;
    // The first curve has no type, so the first real type appears only with the second curve.
    untyped.Curves.push_back(curve("Nothing", {}, "x", 2));
    untyped.Curves.push_back(curve("Level", ReplayTypes::Transform, "localPosition.x", 0));
    untyped.Curves.push_back(curve("Level", ReplayTypes::Transform, "localPosition.y", 0));
    cases.push_back({"replay-null-type-first", untyped});

    // Empty names stand between filled ones in the list, so their places must be kept.
    cases.push_back({"dismount-full", DismountData(localTime(638400000000000000LL), std::string("LEVEL 3"), "Stuntman", "Bike",
                                                   "Pose", 2, "Rocket", {"", "Saw", "", "TNT"}, {}, 123456.75f)});
    // The opposite case: no level name at all, which is not the same as an empty one, an empty
    // list and a filled byte array.
    cases.push_back({"dismount-custom-level", DismountData(localTime(1), std::nullopt, "", "", "", -1, "", {}, {4, 5, 6}, 0)});
    return cases;
}

} // namespace nrbftest
