/*
 * Converts levels, replays and run summaries to JSON and back, keeping apart what plain JSON would
 * blur: a null list from an empty one, one NaN from another, a shared object from an equal copy.
 * Each writer has a reader that takes the same member names, so the two must change together.
 * Readers walk the JSON with a Path that names the current spot and a Members that accounts for
 * every member, and the first mismatch throws a std::runtime_error. In a replay, the arguments of
 * unusual kinds gather in one binary stream, written after the events that fill it and read before
 * the events that index it.
 */
#include "FileJson.h"

#include <cmath>
#include <functional>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <unordered_map>
#include <stdexcept>

#include "editor/GameLibrary.h"
#include "platform/nrbf/GraphImporter.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

using json = nlohmann::ordered_json;

namespace FileJson {
namespace {

// Where in the JSON a value sits ("param[3].speed"), for messages that say what is wrong where.
class Path {
public:
    // Paths are values: each step down makes a new one and leaves the parent as it was, so a
    // parent can be reused for the next member.
    explicit Path(std::string text) : text_(std::move(text)) {}
    // The empty root adds no dot: Path("") / "param" gives "param", and [3] / "speed" on that
    // gives "param[3].speed".
    Path operator/(std::string_view member) const {
        return Path(text_.empty() ? std::string(member) : text_ + "." + std::string(member));
    }
    Path operator[](size_t index) const { return Path(text_ + "[" + std::to_string(index) + "]"); }
    // Being noreturn, it may end a function that returns a value, as the time and parameter
    // readers do after their last known name.
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error((text_.empty() ? "(top)" : text_) + ": " + why);
    }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

// An object's members, each taken once; members left over or missing are errors.
class Members {
public:
    Members(const json& j, Path path) : j_(j), path_(std::move(path)) {
        if (!j.is_object()) path_.fail("expected an object");
    }
    // Absence is an error, while a member that is present and null is handed back for the caller
    // to judge. The reference points into the source JSON.
    const json& take(const char* name) {
        auto found = j_.find(name);
        if (found == j_.end()) path_.fail(std::string("missing member \"") + name + "\"");
        taken_.insert(name);
        return *found;
    }
    Path at(const char* name) const { return path_ / name; }
    // Fails on a member that was not taken.
    void done() const {
        for (const auto& [key, value] : j_.items())
            if (!taken_.count(key)) path_.fail("unknown member \"" + key + "\"");
    }

private:
    const json& j_;
    Path path_;
    std::set<std::string> taken_;
};

// The largest tick count the formatter reads back: 9999-12-31 23:59:59.9999999.
constexpr int64_t kMaxTicks = 3155378975999999999LL;

// The position is the kind number of DateTime, 0 to 3, used as an index when writing and searched
// when reading; reordering the names would change what existing JSON means.
const char* kKinds[] = {"unspecified", "utc", "local", "local-ambiguous"};

json time(wd::nrbf::DateTime t) { return {{"ticks", t.ticks()}, {"kind", kKinds[t.kind()]}}; }

// Both bounds are inclusive. A number written with a fraction, even 3.0, is a float to the JSON
// library and is refused, not rounded.
int64_t integer(const json& j, const Path& path, int64_t low, int64_t high, const char* type) {
    int64_t v = 0;
    // Tested first because the library also counts unsigned numbers as integers. Without the check
    // against the signed maximum, 9223372036854775808 would wrap to a negative number and could
    // slip through the range test.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) path.fail(std::to_string(u) + " does not fit " + type);
        v = int64_t(u);
    } else if (j.is_number_integer()) {
        v = j.get<int64_t>();
    } else {
        path.fail(std::string("expected an integer (") + type + "), found " + j.dump());
    }
    if (v < low || v > high) path.fail(std::to_string(v) + " does not fit " + type);
    return v;
}
int32_t int32(const json& j, const Path& path) {
    return int32_t(
        integer(j, path, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), "a 32-bit integer"));
}
bool boolean(const json& j, const Path& path) {
    if (!j.is_boolean()) path.fail("expected true or false, found " + j.dump());
    return j.get<bool>();
}
std::string text(const json& j, const Path& path) {
    if (!j.is_string()) path.fail("expected a string, found " + j.dump());
    return j.get<std::string>();
}

// A file's null text is JSON null.
json text(const wd::SharedString& s) { return s.isNull() ? json(nullptr) : json(s.str()); }
// The counterpart of the writer above: null gives the null text, which stays distinct from an
// empty one, and anything but null or a string fails.
wd::SharedString sharedText(const json& j, const Path& path) {
    return j.is_null() ? wd::SharedString::null() : wd::SharedString(text(j, path));
}

wd::nrbf::DateTime time(const json& j, const Path& path) {
    Members m(j, path);
    int64_t ticks = integer(m.take("ticks"), m.at("ticks"), 0, kMaxTicks, "the date range 0001-01-01 to 9999-12-31");
    std::string kind = text(m.take("kind"), m.at("kind"));
    m.done();
    for (int k = 0; k < 4; ++k)
        if (kind == kKinds[k]) return wd::nrbf::DateTime::fromTicks(ticks, k);
    m.at("kind").fail("unknown time kind \"" + kind + "\" (unspecified, utc, local or local-ambiguous)");
}

// Floats are JSON numbers when finite; infinities and NaN, which JSON lacks, are the strings
// "Infinity", "-Infinity" and "NaN", or "NaN:0x..." with the exact bits of any other NaN.
template <class Float, class Bits>
json floating(Float v, Bits quietNaN) {
    // A float widens to double without loss, so 0.1f is written as 0.10000000149011612 and narrows
    // back to the same bits.
    if (std::isfinite(v)) return double(v);
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // NaN compares unequal even to itself, so only its bits can tell the usual quiet NaN from
    // others. The hex is padded to the type's width, as in "NaN:0x7fc00001" for a float.
    Bits bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (bits == quietNaN) return "NaN";
    char hex[32];
    std::snprintf(hex, sizeof hex, "NaN:0x%0*llx", int(2 * sizeof bits), static_cast<unsigned long long>(bits));
    return hex;
}
template <class Float, class Bits>
Float floating(const json& j, const Path& path, Bits quietNaN, const char* type) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s == "Infinity") return std::numeric_limits<Float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<Float>::infinity();
        Bits bits = quietNaN;
        if (s != "NaN") {
            unsigned long long raw = 0;
            int used = 0;
            // The count of characters used must reach the end of the text, which refuses anything
            // trailing, and the value must fit the type: "NaN:0x1ffffffff" is too wide for a
            // float.
            if (std::sscanf(s.c_str(), "NaN:0x%llx%n", &raw, &used) != 1 || size_t(used) != s.size() ||
                raw > std::numeric_limits<Bits>::max())
                path.fail("\"" + s + "\" is not a number (numbers, \"Infinity\", \"-Infinity\", \"NaN\" or \"NaN:0x<bits>\")");
            bits = Bits(raw);
        }
        Float v;
        std::memcpy(&v, &bits, sizeof v);
        // The hex form is for NaN alone. "NaN:0x7f800000" fits a float but is the pattern of
        // infinity, which has a spelling of its own, so it is refused.
        if (!std::isnan(v)) path.fail("\"" + s + "\" holds the bits of no NaN");
        return v;
    }
    if (!j.is_number()) path.fail(std::string("expected a number (") + type + "), found " + j.dump());
    double d = j.get<double>();
    // Compared as a double before narrowing, because converting a value outside the range of float
    // is undefined in C++. For a 32-bit float 1e39 is refused here.
    if (std::fabs(d) > double(std::numeric_limits<Float>::max()))
        path.fail(j.dump() + " is beyond the range of " + type + " (write \"Infinity\" for an infinity)");
    return Float(d);
}
json single(float v) { return floating(v, uint32_t(0x7fc00000u)); }
float single(const json& j, const Path& path) { return floating<float>(j, path, uint32_t(0x7fc00000u), "a 32-bit float"); }
json dbl(double v) { return floating(v, uint64_t(0x7ff8000000000000ULL)); }
double dbl(const json& j, const Path& path) {
    return floating<double>(j, path, uint64_t(0x7ff8000000000000ULL), "a 64-bit float");
}

// The length is checked on every call, before indexing, so callers may ask for any component
// first. Too many numbers are refused just as too few are.
const json& element(const json& j, const Path& path, size_t count, size_t i) {
    if (!j.is_array() || j.size() != count) path.fail("expected an array of " + std::to_string(count) + " numbers");
    return j[i];
}
json vec(CustomVector2 v) { return {single(v.X), single(v.Y)}; }
json vec(CustomVector3 v) { return {single(v.X), single(v.Y), single(v.Z)}; }
CustomVector2 vec2(const json& j, const Path& p) {
    return {single(element(j, p, 2, 0), p[0]), single(element(j, p, 2, 1), p[1])};
}
CustomVector3 vec3(const json& j, const Path& p) {
    return {single(element(j, p, 3, 0), p[0]), single(element(j, p, 3, 1), p[1]), single(element(j, p, 3, 2), p[2])};
}

// A list, or JSON null for a file's null list.
const json& list(const json& j, const Path& path, bool& isNull) {
    static const json empty = json::array();
    isNull = j.is_null();
    if (isNull) return empty;
    if (!j.is_array()) path.fail("expected an array, found " + j.dump());
    return j;
}
// The null flag counts only while there are no items: entries added to a list that was read as
// null are written, not dropped.
json list(bool isNull, json items) { return isNull && items.empty() ? json(nullptr) : std::move(items); }

const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters, and '=' stands for the bytes a short last group lacks. The
// single byte 0xFF gives n = 0xFF0000, whose top six-bit groups are 63 and 48, so "/w==".
std::string base64(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += kBase64[n >> 18 & 63];
        out += kBase64[n >> 12 & 63];
        out += i + 1 < bytes.size() ? kBase64[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
    }
    return out;
}

// Characters feed six bits at a time into an accumulator, and a byte leaves whenever eight are
// waiting. Bits already given out drift up and fall off the 32-bit top, which does no harm, as
// only the lowest ones are read.
std::vector<uint8_t> unbase64(const std::string& text, const Path& path) {
    if (text.size() % 4) path.fail("base64 text whose length is not a multiple of 4");
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '=') {
            // Padding only at the very end, at most two, with no stray bits before it.
            size_t pad = text.size() - i;
            // The bits still waiting must be zero, so each byte string has one spelling. "/w=="
            // leaves 4 bits of 0 after the byte 255; "/x==" would give the same byte but leaves a
            // 1 and is refused.
            if (pad > 2 || text.find_first_not_of('=', i) != std::string::npos || (acc & ((1u << bits) - 1)))
                path.fail("malformed base64 padding");
            break;
        }
        const char* at = std::strchr(kBase64, c);
        // strchr also finds the closing zero of the alphabet, so a zero character needs its own
        // test or it would decode as index 64.
        if (!at || c == 0) path.fail("not base64 at character " + std::to_string(i));
        acc = acc << 6 | uint32_t(at - kBase64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
        }
    }
    return out;
}

// A stored argument (a kind the game does not pass itself) travels inside a small stream, base64:
// exact to the bit, whatever it is. Dumps of old gave each argument a stream of its own whose
// root's one member holds it; build still takes those.
constexpr const char* kStoredHolder = "StoredValue";

// Reads an argument that has a stream to itself. The root's kind is tested before its class is
// asked for, and a root with more or fewer members than one is refused.
ReplayStoredValue storedValue(const std::string& stream, const Path& path) {
    std::string why;
    // Written as the file had it: a class without member types keeps its game layout.
    auto graph = wd::nrbf::tryRead(stream, &why, {}, &gameClassLayouts());
    if (!graph) path.fail("not a stored value: " + why);
    const wd::nrbf::Node& root = graph->nodes[graph->root];
    if (root.kind != wd::nrbf::NodeKind::Object || graph->classOf(graph->root).name != kStoredHolder || root.count != 1)
        path.fail("not a stored value: its root is no " + std::string(kStoredHolder));
    // Taken out before the graph is moved into shared ownership on the next line. The result
    // carries both, as a value that names a node means nothing without its graph.
    wd::nrbf::Value value = graph->items(graph->root)[0];
    return {std::make_shared<const wd::nrbf::Graph>(std::move(*graph)), value};
}

std::vector<uint8_t> unbase64(const std::string& text, const Path& path);

// The stored arguments of a whole replay travel as one such stream, its root's "values" an object
// array, and each call's argument as {"stored": its index}: what two calls share stays shared.
constexpr const char* kStoredArguments = "StoredArguments";

// Collects the arguments of one replay while its events are written. Add each argument first, then
// call stream once at the end; the numbers given out by add are positions in that stream.
class StoredArguments {
public:
    size_t add(const ReplayStoredValue& v) {
        // A value without a graph still needs a source to copy from. The static empty graph gives
        // all such values one lasting address as their key.
        static const wd::nrbf::Graph none;
        const wd::nrbf::Graph& from = v.graph ? *v.graph : none;
        // One importer per source graph, found by address, so two arguments out of the same graph
        // go through the same importer and what they share is copied as shared. The source graphs
        // must stay alive while arguments are being added.
        auto& importer = importers_[&from];
        if (!importer) importer = std::make_unique<wd::nrbf::GraphImporter>(b_, from);
        values_.push_back(importer->copy(v.value));
        return values_.size() - 1;
    }
    bool empty() const { return values_.empty(); }
    json stream() {
        wd::nrbf::ClassInfo holder;
        holder.name = kStoredArguments;
        holder.memberNames = {"values"};
        holder.memberTypes = {wd::nrbf::MemberType::ofObjectArray()};
        uint32_t root = b_.object(b_.addClass(holder));
        uint32_t values =
            b_.array(wd::nrbf::RecordType::ArraySingleObject, wd::nrbf::MemberType::ofObject(), uint32_t(values_.size()));
        // Slots follow the order of add, so the argument written as {"stored": 2} sits at position
        // 2 of the array.
        for (uint32_t i = 0; i < values_.size(); ++i) b_.set(values, i, values_[i]);
        b_.set(root, 0, wd::nrbf::Value::ofNode(values));
        std::string bytes = wd::nrbf::write(b_.finish(root));
        return base64(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }

private:
    wd::nrbf::GraphBuilder b_;
    std::unordered_map<const wd::nrbf::Graph*, std::unique_ptr<wd::nrbf::GraphImporter>> importers_;
    std::vector<wd::nrbf::Value> values_;
};

// The values of a replay's "stored" stream, in a graph the calls share.
struct StoredValues {
    std::shared_ptr<const wd::nrbf::Graph> graph;
    std::optional<wd::nrbf::ValueList> values;
};

// Decodes the base64, reads the graph and checks the root before looking inside it. Failures of
// each stage come out as an error at the path of "stored".
StoredValues storedValues(const json& j, const Path& path) {
    std::vector<uint8_t> bytes = unbase64(text(j, path), path);
    std::string why;
    auto graph = wd::nrbf::tryRead(std::string(bytes.begin(), bytes.end()), &why, {}, &gameClassLayouts());
    if (!graph) path.fail("not stored arguments: " + why);
    const wd::nrbf::Node& root = graph->nodes[graph->root];
    if (root.kind != wd::nrbf::NodeKind::Object || graph->classOf(graph->root).name != kStoredArguments || root.count != 1)
        path.fail("not stored arguments: its root is no " + std::string(kStoredArguments));
    // The graph reaches its final home before the list is taken from it, so the list is made from
    // the graph that is returned beside it.
    auto shared = std::make_shared<const wd::nrbf::Graph>(std::move(*graph));
    std::optional<wd::nrbf::ValueList> values;
    try {
        values = wd::nrbf::asArray(*shared, shared->items(shared->root)[0], "values");
    } catch (const wd::nrbf::FormatError& e) {
        path.fail(std::string("not stored arguments: ") + e.what());
    }
    if (!values) path.fail("not stored arguments: no values");
    return {shared, values};
}

// Wraps the value in an object whose one member names its type, since a bare JSON 5 could be an
// int32, an int64 or a float. Only a stored value has a side effect: it joins the collection and
// leaves its index here.
json parameter(const ReplayParameter& p, StoredArguments& stored) {
    struct Visitor {
        StoredArguments& stored;
        json operator()(std::monostate) { return nullptr; }
        json operator()(bool v) { return {{"bool", v}}; }
        json operator()(int32_t v) { return {{"int32", v}}; }
        json operator()(int64_t v) { return {{"int64", v}}; }
        json operator()(float v) { return {{"single", single(v)}}; }
        json operator()(double v) { return {{"double", dbl(v)}}; }
        json operator()(const wd::SharedString& v) { return {{"string", v.str()}}; }
        json operator()(CustomVector2 v) { return {{"vector2", vec(v)}}; }
        json operator()(CustomVector3 v) { return {{"vector3", vec(v)}}; }
        json operator()(const ReplayStoredValue& v) { return {{"stored", stored.add(v)}}; }
    };
    return std::visit(Visitor{stored}, p);
}

// A stored argument is an index into the replay's stored values, or a stream of its own.
ReplayParameter parameter(const json& j, const Path& path, const StoredValues& stored) {
    if (j.is_null()) return std::monostate{};
    if (!j.is_object() || j.size() != 1) path.fail("expected null or an object of one member naming the value's kind");
    const std::string& kind = j.begin().key();
    const json& v = j.begin().value();
    Path at = path / kind;
    if (kind == "bool") return boolean(v, at);
    if (kind == "int32") return int32(v, at);
    if (kind == "int64")
        return integer(v, at, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), "a 64-bit integer");
    if (kind == "single") return single(v, at);
    if (kind == "double") return dbl(v, at);
    if (kind == "string") return wd::SharedString(text(v, at));
    if (kind == "vector2") return vec2(v, at);
    if (kind == "vector3") return vec3(v, at);
    if (kind == "stored" && v.is_number_integer()) {
        if (!stored.values) at.fail("the replay has no stored values");
        // With three stored values the range is 0 to 2. With none the upper bound is -1, so every
        // index is refused before the lookup.
        auto index = size_t(integer(v, at, 0, int64_t(stored.values->size()) - 1, "an index of the stored values"));
        // Arguments read by index all hold the same graph, which lets a later write pass them
        // through one importer and keep their sharing.
        return ReplayStoredValue{stored.graph, (*stored.values)[index]};
    }
    if (kind == "stored") {
        std::vector<uint8_t> bytes = unbase64(text(v, at), at);
        return storedValue(std::string(bytes.begin(), bytes.end()), at);
    }
    path.fail("unknown parameter kind \"" + kind + "\"");
}

// A slot that refers to an earlier slot's object (while the two are equal, as the file writer
// keeps them shared) is {"sameAs": that slot}.
// Per slot, the earlier slot written in its place, or the list's size for none.
template <class T, class Same>
std::vector<uint32_t> sharedSlots(const std::vector<std::optional<T>>& entries, const wd::nrbf::SharedSlots& shared,
                                  Same&& same) {
    std::vector<uint32_t> earlier = wd::nrbf::sharedSlotsOf(shared, entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t first = earlier[i];
        if (first < entries.size() && !(entries[first] && entries[i] && same(*entries[first], *entries[i])))
            earlier[i] = uint32_t(entries.size());
    }
    return earlier;
}
// The JSON of a slot that is null or written as an earlier one's; nothing for one of its own.
template <class T>
std::optional<json> nullOrSameAs(const std::vector<std::optional<T>>& entries, const std::vector<uint32_t>& earlier, size_t i) {
    // Indexing is by slot, and the list's size marks a slot with no earlier one. A JSON null
    // inside the optional is a finished answer, unlike the empty optional, which tells the caller
    // to write the object itself.
    if (earlier[i] < entries.size()) return json{{"sameAs", earlier[i]}};
    if (!entries[i]) return json(nullptr);
    return std::nullopt;
}
template <class T>
bool readSameAs(const json& j, const Path& path, std::vector<std::optional<T>>& entries, wd::nrbf::SharedSlots& shared) {
    if (!j.is_object() || !j.contains("sameAs")) return false;
    Members m(j, path);
    const json& v = m.take("sameAs");
    m.done();
    // The slot's number is the list's current size, which is right only because callers add one
    // entry per element, nulls included. At slot 3 the range is 0 to 2; at slot 0 it is empty, so
    // the first element can refer to nothing.
    size_t slot = entries.size();
    auto first = size_t(integer(v, m.at("sameAs"), 0, int64_t(slot) - 1, "an earlier slot"));
    if (!entries[first]) m.at("sameAs").fail("slot " + std::to_string(first) + " is null");
    // The entry is a full copy, so a later reference to this slot works as well as one to the slot
    // it came from.
    entries.push_back(entries[first]);
    shared.emplace_back(uint32_t(slot), uint32_t(first));
    return true;
}

} // namespace

json toJson(const EditorMap& m) {
    // Made an array from the start: a default JSON value is null, and a level whose list is empty
    // but not null would then be written as if it were null.
    json objects = json::array();
    auto shared = sharedSlots(m.param, m.sharedParam, std::equal_to<>());
    for (size_t i = 0; i < m.param.size(); ++i) {
        if (auto j = nullOrSameAs(m.param, shared, i)) {
            objects.push_back(std::move(*j));
            continue;
        }
        const EditorObjectParameter& p = *m.param[i];
        objects.push_back({{"id", p.id},
                           {"objectName", text(p.objectName)},
                           {"pos", vec(p.pos)},
                           {"angle", single(p.angle)},
                           {"baseScale", vec(p.baseScale)},
                           {"scale", vec(p.scale)},
                           {"isStaticObject", p.isStaticObject},
                           {"speed", p.speed}});
    }
    return {{"time", time(m.time)},
            {"mapName", text(m.mapName)},
            {"param", list(m.paramIsNull, objects)},
            {"dollPostion", vec(m.dollPostion)},
            {"camPos", vec(m.camPos)},
            {"camOrthor", single(m.camOrthor)},
            {"boundX", vec(m.boundX)},
            {"boundY", vec(m.boundY)},
            {"image", m.image ? json(base64(*m.image)) : json(nullptr)},
            {"isInvalid", m.isInvalid},
            {"canUpload", m.canUpload}};
}

// Every member has to be present, though some may be null. The order of reading only decides which
// of several errors is reported first.
EditorMap levelFromJson(const json& j) {
    Members root(j, Path(""));
    EditorMap m;
    m.time = time(root.take("time"), root.at("time"));
    m.mapName = sharedText(root.take("mapName"), root.at("mapName"));
    const json& objects = list(root.take("param"), root.at("param"), m.paramIsNull);
    for (size_t i = 0; i < objects.size(); ++i) {
        Path at = root.at("param")[i];
        if (objects[i].is_null()) {
            // An empty entry keeps the later slots at their numbers, on which the "sameAs"
            // references depend.
            m.param.emplace_back();
            continue;
        }
        // Must come before the members are taken, as a reference has none of an object's own and
        // would fail on the first.
        if (readSameAs(objects[i], at, m.param, m.sharedParam)) continue;
        Members o(objects[i], at);
        EditorObjectParameter p;
        p.id = int32(o.take("id"), o.at("id"));
        p.objectName = sharedText(o.take("objectName"), o.at("objectName"));
        p.pos = vec2(o.take("pos"), o.at("pos"));
        p.angle = single(o.take("angle"), o.at("angle"));
        p.baseScale = vec3(o.take("baseScale"), o.at("baseScale"));
        p.scale = vec3(o.take("scale"), o.at("scale"));
        p.isStaticObject = boolean(o.take("isStaticObject"), o.at("isStaticObject"));
        p.speed = int32(o.take("speed"), o.at("speed"));
        o.done();
        m.param.push_back(std::move(p));
    }
    m.dollPostion = vec2(root.take("dollPostion"), root.at("dollPostion"));
    m.camPos = vec2(root.take("camPos"), root.at("camPos"));
    m.camOrthor = single(root.take("camOrthor"), root.at("camOrthor"));
    m.boundX = vec2(root.take("boundX"), root.at("boundX"));
    m.boundY = vec2(root.take("boundY"), root.at("boundY"));
    const json& image = root.take("image");
    if (image.is_null()) m.image.reset();
    else m.image = unbase64(text(image, root.at("image")), root.at("image"));
    m.isInvalid = boolean(root.take("isInvalid"), root.at("isInvalid"));
    m.canUpload = boolean(root.take("canUpload"), root.at("canUpload"));
    root.done();
    return m;
}

json toJson(const Replay& r) {
    json curves = json::array(), events = json::array();
    // Curves are compared by sameContent and events by ==; the outcome decides whether a linked
    // slot may still be written as a reference.
    auto sharedCurves =
        sharedSlots(r.Curves, r.SharedCurves, [](const ReplayCurve& a, const ReplayCurve& b) { return a.sameContent(b); });
    auto sharedEvents = sharedSlots(r.Events, r.SharedEvents, std::equal_to<>());
    StoredArguments stored;
    for (size_t i = 0; i < r.Curves.size(); ++i) {
        if (auto j = nullOrSameAs(r.Curves, sharedCurves, i)) {
            curves.push_back(std::move(*j));
            continue;
        }
        const ReplayCurve& c = *r.Curves[i];
        json keys = json::array();
        for (const auto& k : c.Keys) keys.push_back({single(k.Time), single(k.Value)});
        // A curve with an empty type name is written with a null type, and its library is then
        // left out too.
        json type =
            c.Type.fullName.empty() ? json(nullptr) : json{{"name", c.Type.fullName.str()}, {"library", c.Type.library.str()}};
        curves.push_back({{"path", text(c.GameObjectPath)},
                          {"type", type},
                          {"property", text(c.PropertyName)},
                          {"keys", list(c.KeysIsNull, keys)}});
    }
    for (size_t i = 0; i < r.Events.size(); ++i) {
        if (auto j = nullOrSameAs(r.Events, sharedEvents, i)) {
            events.push_back(std::move(*j));
            continue;
        }
        const ReplayEvent& e = *r.Events[i];
        events.push_back({{"time", single(e.Time)},
                          {"path", text(e.GameObjectPath)},
                          {"method", text(e.MethodName)},
                          {"parameter", parameter(e.MethodParameter, stored)}});
    }
    json out = {{"curves", list(r.CurvesIsNull, curves)}, {"events", list(r.EventsIsNull, events)}};
    // Comes after the events, whose arguments fill the collection, and is left out when there were
    // none.
    if (!stored.empty()) out["stored"] = stored.stream();
    return out;
}

Replay replayFromJson(const json& j) {
    Members root(j, Path(""));
    Replay r;
    StoredValues stored;
    // Read ahead of the events, whose arguments look their index up in it. It is the one optional
    // member, so its presence is tested before take, which would fail on its absence.
    if (j.is_object() && j.contains("stored")) stored = storedValues(root.take("stored"), root.at("stored"));
    const json& curves = list(root.take("curves"), root.at("curves"), r.CurvesIsNull);
    for (size_t i = 0; i < curves.size(); ++i) {
        Path at = root.at("curves")[i];
        if (curves[i].is_null()) {
            r.Curves.emplace_back();
            continue;
        }
        if (readSameAs(curves[i], at, r.Curves, r.SharedCurves)) continue;
        Members c(curves[i], at);
        ReplayCurve curve;
        curve.GameObjectPath = sharedText(c.take("path"), c.at("path"));
        const json& type = c.take("type");
        if (!type.is_null()) {
            Members t(type, c.at("type"));
            curve.Type = {wd::SharedString(text(t.take("name"), t.at("name"))),
                          wd::SharedString(text(t.take("library"), t.at("library")))};
            // An empty name is what the writer turns into null, so accepting it here would give
            // "no type" two spellings.
            if (curve.Type.fullName.empty()) t.at("name").fail("a type needs a name (null for none)");
            t.done();
        }
        curve.PropertyName = sharedText(c.take("property"), c.at("property"));
        const json& keys = list(c.take("keys"), c.at("keys"), curve.KeysIsNull);
        for (size_t k = 0; k < keys.size(); ++k) {
            Path kp = c.at("keys")[k];
            // Each key is a pair of time and value. An array of any other length fails at its own
            // path, such as "curves[0].keys[2]".
            curve.Keys.push_back({single(element(keys[k], kp, 2, 0), kp[0]), single(element(keys[k], kp, 2, 1), kp[1])});
        }
        c.done();
        r.Curves.push_back(std::move(curve));
    }
    const json& events = list(root.take("events"), root.at("events"), r.EventsIsNull);
    for (size_t i = 0; i < events.size(); ++i) {
        Path at = root.at("events")[i];
        if (events[i].is_null()) {
            r.Events.emplace_back();
            continue;
        }
        if (readSameAs(events[i], at, r.Events, r.SharedEvents)) continue;
        Members e(events[i], at);
        ReplayEvent event;
        event.Time = single(e.take("time"), e.at("time"));
        event.GameObjectPath = sharedText(e.take("path"), e.at("path"));
        event.MethodName = sharedText(e.take("method"), e.at("method"));
        event.MethodParameter = parameter(e.take("parameter"), e.at("parameter"), stored);
        e.done();
        r.Events.push_back(std::move(event));
    }
    root.done();
    return r;
}

// The lists keep null apart from empty as in the other writers, and a null entry among the prop
// names stays null in its place.
json toJson(const DismountData& d) {
    json props = json::array();
    for (const auto& p : d.PropNames) props.push_back(text(p));
    return {{"Time", time(d.Time)},
            {"LevelName", d.LevelName ? json(*d.LevelName) : json(nullptr)},
            {"DollName", text(d.DollName)},
            {"VehicleName", text(d.VehicleName)},
            {"PosePrefix", text(d.PosePrefix)},
            {"PoseIndex", d.PoseIndex},
            {"KitName", text(d.KitName)},
            {"PropNames", list(d.PropNamesIsNull, props)},
            {"SpawnedIds", list(d.SpawnedIdsIsNull, d.SpawnedIds)},
            {"Score", single(d.Score)}};
}

DismountData summaryFromJson(const json& j) {
    Members root(j, Path(""));
    DismountData d;
    d.Time = time(root.take("Time"), root.at("Time"));
    const json& level = root.take("LevelName");
    // A null leaves the optional level name unset, which the writer turns back into null.
    if (!level.is_null()) d.LevelName = text(level, root.at("LevelName"));
    d.DollName = sharedText(root.take("DollName"), root.at("DollName"));
    d.VehicleName = sharedText(root.take("VehicleName"), root.at("VehicleName"));
    d.PosePrefix = sharedText(root.take("PosePrefix"), root.at("PosePrefix"));
    d.PoseIndex = int32(root.take("PoseIndex"), root.at("PoseIndex"));
    d.KitName = sharedText(root.take("KitName"), root.at("KitName"));
    const json& props = list(root.take("PropNames"), root.at("PropNames"), d.PropNamesIsNull);
    for (size_t i = 0; i < props.size(); ++i) d.PropNames.push_back(sharedText(props[i], root.at("PropNames")[i]));
    const json& ids = list(root.take("SpawnedIds"), root.at("SpawnedIds"), d.SpawnedIdsIsNull);
    for (size_t i = 0; i < ids.size(); ++i) d.SpawnedIds.push_back(int32(ids[i], root.at("SpawnedIds")[i]));
    d.Score = single(root.take("Score"), root.at("Score"));
    // Refuses members that no take above asked for, so a new field must be added to both the
    // writer and this reader.
    root.done();
    return d;
}

} // namespace FileJson
