/*
 * Builds levels, replays and summaries in memory as named cases: sampleCases picks its contents by
 * hand, while randomCases draws them from a seed. The random builders take their values in
 * sequence from a RandomSource, so adding, removing or moving a draw changes what follows it for
 * the same seed. Null entries and texts are put in before shareSome appends its copies, so a copy
 * matches the slot it shares. replayWithArgument goes one step further and returns the written
 * bytes; decimal and untypedObject make values with the builder that it hands to its callback.
 */
#include "SampleGraphs.h"

#include <cmath>
#include <limits>

#include "editor/GameLibrary.h"
#include "platform/base/Random.h"
#include "replay/ReplayFormat.h"

namespace nrbftest {
namespace {

// randomLevel stores the index as the object's id and the entry as its name, so the order matters.
// The draws below use range(0, 13), whose upper end is excluded, and that 13 must follow the
// length of this table.
const char* kKinds[] = {"GROUND", "FAN",          "SAW",          "PISTON",  "STEAM", "BOXING",    "SPEEDUP",
                        "BOUNCE", "ARROW_TURRET", "BLADE_TURRET", "PEDULUM", "TNT",   "BRICK_WALL"};

wd::nrbf::DateTime localTime(int64_t ticks) { return wd::nrbf::DateTime::fromTicks(ticks, 2); }

ReplayCurve curve(wd::SharedString path, wd::nrbf::TypeName type, wd::SharedString property, int keys) {
    ReplayCurve c;
    c.GameObjectPath = std::move(path);
    c.Type = std::move(type);
    c.PropertyName = std::move(property);
    // Key 3, for example, is {0.1, -0.25}. The second numbers are multiples of a quarter, which a
    // float holds exactly. With keys at 0 the curve has an empty list.
    for (int k = 0; k < keys; ++k) c.Keys.push_back({k / 30.0f, float(k) * 0.25f - 1});
    return c;
}

} // namespace

EditorMap randomLevel(uint64_t seed, int objects) {
    wd::RandomSource rnd(seed);
    EditorMap m("Random " + std::to_string(seed));
    m.time = localTime(638000000000000000LL + rnd.range(0, 1000000000));
    // Braced lists are evaluated left to right, so x is drawn before y on every compiler. Plain
    // function arguments would leave that order open, and one seed could then give different
    // levels.
    m.dollPostion = {rnd.range(-50.f, 50.f), rnd.range(-50.f, 50.f)};
    m.camPos = {rnd.range(-50.f, 50.f), rnd.range(-50.f, 50.f)};
    m.camOrthor = rnd.range(10.f, 80.f);
    m.boundX = {rnd.range(-200.f, -10.f), rnd.range(10.f, 200.f)};
    m.boundY = {rnd.range(-200.f, -10.f), rnd.range(10.f, 200.f)};
    // The count is drawn once, giving 0 to 63 bytes. This relies on a new EditorMap already
    // holding an image, since the optional is dereferenced without a test.
    for (int i = rnd.range(0, 64); i > 0; --i) m.image->push_back(uint8_t(rnd.range(0, 256)));
    m.isInvalid = rnd.range(0, 2) == 1;
    m.canUpload = rnd.range(0, 2) == 1;
    for (int i = 0; i < objects; ++i) {
        EditorObjectParameter p;
        p.id = rnd.range(0, 13);
        p.objectName = kKinds[p.id];
        p.pos = {rnd.range(-100.f, 100.f), rnd.range(-100.f, 100.f)};
        p.angle = rnd.range(0.f, 360.f);
        p.baseScale = {1, 1, 1};
        p.scale = {rnd.range(0.5f, 3.f), rnd.range(0.5f, 3.f), 1};
        p.isStaticObject = rnd.range(0, 2) == 1;
        // One object in three, on average, has no speed of its own; the others get -5 to 19, so
        // zero and negative speeds occur too.
        p.speed = rnd.range(0, 3) == 0 ? EditorObjectParameter::kNoSpeed : rnd.range(-5, 20);
        m.param.push_back(p);
    }
    return m;
}

namespace {

// A text from a small pool (so shared by many places) or one of its own.
std::string someText(wd::RandomSource& rnd, const char* stem, int distinct) {
    // About one text in three is built from the stem, such as "Object 17". The rest come from the
    // thirteen kinds, so a long list is bound to repeat them.
    if (rnd.range(0, 3) == 0) return std::string(stem) + " " + std::to_string(distinct);
    return kKinds[rnd.range(0, 13)];
}
// The same, or now and then the null text.
wd::SharedString someTextOrNull(wd::RandomSource& rnd, const char* stem, int distinct) {
    if (rnd.range(0, 12) == 0) return wd::SharedString::null();
    return someText(rnd, stem, distinct);
}

// Appends a few slots that share the object of an earlier one, as other writers' lists may.
template <class T>
void shareSome(wd::RandomSource& rnd, std::vector<std::optional<T>>& entries, wd::nrbf::SharedSlots& shared) {
    // Taken before anything is appended, so the drawn index refers to an original slot and never
    // to a copy made here. An empty list is left alone.
    size_t n = entries.size();
    for (int k = 0; n > 0 && k < 3; ++k) {
        auto first = uint32_t(rnd.range(0, int(n)));
        // A null entry has no object to share. The draw is spent all the same, so between zero and
        // three slots are appended.
        if (!entries[first]) continue;
        // Must come before the push_back, while size() is still the index of the slot about to be
        // added. With five entries and a draw of 2, shared gets {5, 2} and entry 5 becomes a copy
        // of entry 2.
        shared.emplace_back(uint32_t(entries.size()), first);
        entries.push_back(entries[first]);
    }
}

} // namespace

std::vector<SampleCase> randomCases(uint64_t seed) {
    wd::RandomSource rnd(seed);
    std::vector<SampleCase> cases;
    int counts[] = {0, 1, 3, 12, 100, 777, 2048, 5000};
    for (int n : counts) {
        // Each size gets its own seed. With one seed for all, a larger level would begin with the
        // same fields and objects as a smaller one.
        EditorMap m = randomLevel(seed + uint64_t(n), n);
        for (int i = 0; i < n; ++i) {
            // About one entry in ten becomes null. The others are renamed through the optional,
            // which is only valid because this branch excludes the entries just reset.
            if (rnd.range(0, 10) == 0) m.param[size_t(i)].reset();
            else m.param[size_t(i)]->objectName = someTextOrNull(rnd, "Object", i);
        }
        if (rnd.range(0, 4) == 0) m.mapName = wd::SharedString::null();
        // The null flag is tried only on an empty list, where it tells a null list from one with
        // no entries.
        if (n == 0) m.paramIsNull = rnd.range(0, 2) == 0;
        // Runs after the entries are emptied and renamed: changing a slot later would make it
        // differ from the copy said to be the same object.
        shareSome(rnd, m.param, m.sharedParam);
        if (rnd.range(0, 4) == 0) m.image.reset();
        // The name gives the count asked for, not the final one: random-level-5000 can hold up to
        // 5003 entries after sharing.
        cases.push_back({"random-level-" + std::to_string(n), std::move(m)});
    }
    for (int n : {0, 5, 40, 300}) {
        Replay r;
        for (int i = 0; i < n; ++i) {
            if (rnd.range(0, 8) == 0) {
                r.Curves.emplace_back();
                continue;
            }
            const wd::nrbf::TypeName* types[] = {&ReplayTypes::Transform, &ReplayTypes::SpriteRenderer, &ReplayTypes::Camera,
                                                 &ReplayTypes::ScoreReplayElement};
            r.Curves.push_back(curve(someTextOrNull(rnd, "Level/Part", i),
                                     rnd.range(0, 9) == 0 ? wd::nrbf::TypeName{} : *types[rnd.range(0, 4)],
                                     someTextOrNull(rnd, "property", i), rnd.range(0, 20)));
        }
        for (int i = 0; i < 2 * n; ++i) {
            if (rnd.range(0, 8) == 0) {
                r.Events.emplace_back();
                continue;
            }
            ReplayParameter p;
            // Nine equally likely outcomes: 0 leaves the parameter as constructed, and 8 falls to
            // the default branch.
            switch (rnd.range(0, 9)) {
            case 0: break;
            case 1: p = rnd.range(0, 2) == 1; break;
            case 2: p = int32_t(rnd.range(-100000, 100000)); break;
            // The shift takes larger draws out of 32-bit range: 2048 << 20 is already 2 to the
            // 31st, so cutting the value to an int32 would show.
            case 3: p = int64_t(rnd.range(-100000, 100000)) << 20; break;
            case 4: p = rnd.range(-10.f, 10.f); break;
            // Divided as a double, the result generally has more digits than a float can hold, so
            // a detour through float would change it.
            case 5: p = double(rnd.range(-10.f, 10.f)) / 3; break;
            case 6: p = wd::SharedString(someText(rnd, "argument", i)); break;
            case 7: p = CustomVector2{rnd.range(-5.f, 5.f), rnd.range(-5.f, 5.f)}; break;
            default: p = CustomVector3{rnd.range(-5.f, 5.f), 0, 1}; break;
            }
            r.Events.push_back(
                ReplayEvent{float(i) / 30, someTextOrNull(rnd, "Level/Thing", i), someTextOrNull(rnd, "Method", i), p});
        }
        if (n == 0) r.CurvesIsNull = r.EventsIsNull = true;
        // Only curves without keys may get the null flag. It is set before shareSome copies
        // curves, so an original and its copy agree on it.
        for (auto& c : r.Curves)
            if (c && c->Keys.empty()) c->KeysIsNull = rnd.range(0, 2) == 0;
        shareSome(rnd, r.Curves, r.SharedCurves);
        shareSome(rnd, r.Events, r.SharedEvents);
        cases.push_back({"random-replay-" + std::to_string(n), std::move(r)});
    }
    for (int n : {0, 1, 9, 600}) {
        DismountData d(localTime(638000000000000000LL + rnd.range(0, 1000000)),
                       rnd.range(0, 2) ? std::optional<std::string>("LEVEL 2") : std::nullopt, someText(rnd, "Doll", 0), "",
                       "Pose", rnd.range(-1, 9), someText(rnd, "Kit", 1), {}, {}, rnd.range(0.f, 1e6f));
        // A third of the names, on average, are default-constructed texts. The others may be null,
        // shared or their own, so these kinds sit side by side in one list.
        for (int i = 0; i < n; ++i)
            d.PropNames.push_back(rnd.range(0, 3) == 0 ? wd::SharedString() : someTextOrNull(rnd, "Prop", i));
        if (rnd.range(0, 2) == 0) d.VehicleName = wd::SharedString::null();
        if (n == 0) d.PropNamesIsNull = d.SpawnedIdsIsNull = true;
        if (rnd.range(0, 2) == 0) d.KitName = someTextOrNull(rnd, "Kit", 2);
        cases.push_back({"random-summary-" + std::to_string(n), std::move(d)});
    }
    return cases;
}

std::string replayWithArgument(const std::function<wd::nrbf::Value(wd::nrbf::GraphBuilder&)>& make) {
    wd::nrbf::GraphBuilder b;
    wd::nrbf::Value argument = make(b);
    // The argument must be made before finish turns the builder into a graph, because a value may
    // refer to its node by index. The event carries the graph along with the value, and the shared
    // pointer keeps it alive until the write.
    auto graph = std::make_shared<wd::nrbf::Graph>(b.finish(0));
    Replay r;
    r.Events.push_back(ReplayEvent{1, "Level/Doll", "Pick", ReplayStoredValue{graph, argument}});
    return ReplayFormat::write(r);
}

// The number lives in a string node and the raw bits stay 0. The text is not checked here, so a
// test can pass one that is no valid number.
wd::nrbf::Value decimal(wd::nrbf::GraphBuilder& b, std::string_view text) {
    wd::nrbf::Value v = wd::nrbf::Value::raw(wd::nrbf::PrimitiveType::Decimal, 0);
    v.node = b.uniqueString(text);
    return v;
}

wd::nrbf::Value untypedObject(wd::nrbf::GraphBuilder& b, const char* name,
                              std::initializer_list<std::pair<const char*, int32_t>> members) {
    wd::nrbf::ClassInfo c;
    c.name = name;
    c.library = kGameLibrary;
    c.typed = false;
    // Names and types are filled in step, and the later loop sets slots in the same order. For
    // {"a", 1}, {"b", 2}, slot 0 is a and holds 1, and slot 1 is b and holds 2.
    for (const auto& member : members) {
        c.memberNames.emplace_back(member.first);
        c.memberTypes.push_back(wd::nrbf::MemberType::ofPrimitive(wd::nrbf::PrimitiveType::Int32));
    }
    uint32_t o = b.object(b.addClass(std::move(c)));
    uint32_t slot = 0;
    for (const auto& member : members) b.set(o, slot++, wd::nrbf::Value::ofInt32(member.second));
    return wd::nrbf::Value::ofNode(o);
}

std::vector<SampleCase> sampleCases() {
    std::vector<SampleCase> cases;
    cases.push_back({"level-new", EditorMap("My Level")});

    EditorMap small("Level 1");
    small.time = localTime(637000000000000000LL);
    // A zero byte in the middle and bytes above 127 would show up an image handled as text.
    small.image = {0x89, 'P', 'N', 'G', 0, 255};
    for (int i = 0; i < 3; ++i) {
        EditorObjectParameter p;
        p.id = i;
        p.objectName = i % 2 ? "FAN" : "SAW";
        p.pos = {1.5f * i, -2};
        p.angle = 90;
        p.baseScale = {1, 1, 1};
        p.scale = {2, 2, 1};
        // Only the middle object has a speed, so a set value sits between two unset ones.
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

    // The name takes more bytes than characters, which tells a byte length from a character count.
    EditorMap odd("Ünïcødé 名前 ✓");
    odd.time = wd::nrbf::DateTime::fromTicks(5, 0);
    EditorObjectParameter weird;
    weird.objectName = "";
    // NaN is unequal to itself and -0.0f equals 0.0f, so a check of these fields with == would
    // fail on the first and miss a lost sign on the second.
    weird.angle = std::numeric_limits<float>::quiet_NaN();
    weird.pos = {-0.0f, std::numeric_limits<float>::infinity()};
    weird.speed = std::numeric_limits<int32_t>::max();
    odd.param.push_back(weird);
    cases.push_back({"level-odd-values", odd});

    // Sizes lie on and just past the powers of two: a list that doubles from 4 is full at 4 and 8,
    // and has spare room at 5, 9, 17 and 33.
    for (int n : {4, 5, 8, 9, 17, 33}) cases.push_back({"level-random-" + std::to_string(n), randomLevel(uint64_t(n), n)});
    // Doubling from 4 reaches 1024 before 600 entries fit, and 1024 - 600 leaves the 424 nulls,
    // too many for a one-byte count.
    cases.push_back({"level-600", randomLevel(600, 600)}); // 424 trailing nulls

    cases.push_back({"replay-empty", Replay{}});

    Replay mixed;
    // Paths and types repeat in different patterns: the Head curves share a path but not one type,
    // and Transform returns at the end after three other types. Two curves have no keys.
    mixed.Curves.push_back(curve("Level/Doll/Head", ReplayTypes::Transform, "localPosition.x", 5));
    mixed.Curves.push_back(curve("Level/Doll/Head", ReplayTypes::Transform, "localPosition.y", 5));
    mixed.Curves.push_back(curve("Level/Doll/Head", ReplayTypes::SpriteRenderer, "m_Color.r", 1));
    mixed.Curves.push_back(curve("Main Camera", ReplayTypes::Camera, "orthographic size", 0));
    mixed.Curves.push_back(curve("Score", ReplayTypes::ScoreReplayElement, "_score", 9));
    mixed.Curves.push_back(curve("Level/Doll/Chest", ReplayTypes::Transform, "localRotation.w", 0));
    // The last argument has the same text as the path of the events, so one string turns up both
    // as a target and as an argument.
    ReplayParameter params[] = {std::monostate{},
                                true,
                                int32_t(-3),
                                int64_t(1) << 40,
                                2.5f,
                                0.1,
                                wd::SharedString("Boom"),
                                CustomVector2{1, 2},
                                CustomVector3{1, 2, 3},
                                wd::SharedString("Level/Doll")};
    float t = 0;
    // The time is raised before it is stored, so the ten events run from 0.5 to 5.0, all exact in
    // a float.
    for (const auto& p : params) mixed.Events.push_back(ReplayEvent{t += 0.5f, "Level/Doll", "Explode", p});
    cases.push_back({"replay-mixed", mixed});

    Replay oneType;
    for (const char* axis : {"localPosition.x", "localPosition.y", "localPosition.z", "localScale.x", "localScale.y"})
        oneType.Curves.push_back(curve("Level/Saw", ReplayTypes::Transform, axis, 4));
    cases.push_back({"replay-one-type", oneType});

    Replay untyped;
    // The empty type comes first, so the first real type appears at the second curve and is
    // repeated by the third.
    untyped.Curves.push_back(curve("Nothing", {}, "x", 2));
    untyped.Curves.push_back(curve("Level", ReplayTypes::Transform, "localPosition.x", 0));
    untyped.Curves.push_back(curve("Level", ReplayTypes::Transform, "localPosition.y", 0));
    cases.push_back({"replay-null-type-first", untyped});

    // Null texts, a null preview: other copies of the game write them, and they stay null.
    EditorMap nulls;
    nulls.mapName = wd::SharedString::null();
    nulls.image.reset();
    // Adds an entry that holds an object, since the next line reaches into it; a bare
    // emplace_back() would add a null.
    nulls.param.emplace_back(EditorObjectParameter{});
    nulls.param[0]->objectName = wd::SharedString::null();
    cases.push_back({"level-nulls", nulls});
    Replay nullTexts;
    nullTexts.Curves.push_back(curve(wd::SharedString::null(), ReplayTypes::Camera, wd::SharedString::null(), 1));
    // The argument is an empty text beside a null path and method, so mixing up empty and null
    // would show.
    nullTexts.Events.push_back(ReplayEvent{1, wd::SharedString::null(), wd::SharedString::null(), wd::SharedString("")});
    cases.push_back({"replay-null-texts", nullTexts});
    DismountData nullSummary(localTime(2), std::nullopt, "", "", "", 0, "", {wd::SharedString::null(), "", "Saw"}, {}, 1);
    nullSummary.DollName = nullSummary.VehicleName = nullSummary.PosePrefix = nullSummary.KitName = wd::SharedString::null();
    cases.push_back({"dismount-null-texts", nullSummary});

    // This case and the next are opposites: here a level name and a filled first list with an
    // empty second, there no level name, an empty first list and a filled second.
    cases.push_back({"dismount-full", DismountData(localTime(638400000000000000LL), std::string("LEVEL 3"), "Stuntman", "Bike",
                                                   "Pose", 2, "Rocket", {"", "Saw", "", "TNT"}, {}, 123456.75f)});
    cases.push_back({"dismount-custom-level", DismountData(localTime(1), std::nullopt, "", "", "", -1, "", {}, {4, 5, 6}, 0)});
    return cases;
}

} // namespace nrbftest
