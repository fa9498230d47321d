/*
 * Converts a run summary to and from an object graph with one root of class "DismountData".
 * `build` fills the graph for both `toGraph` and `write`, and `fromGraph` serves as the decoder
 * for `read`, so the in-memory and the byte forms share one mapping. Both directions address
 * members by their position in `kMembers`.
 */
#include "replay/DismountDataFormat.h"

#include "editor/GameLibrary.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

using namespace wd::nrbf;

namespace {

constexpr const char* kDismountClass = "DismountData";
// The position in this list is the member's number everywhere below. A change here has to be
// matched in the type list and the `set` calls of `build`, in the `member` calls of `fromGraph`
// and in the size of its `Layout`.
const std::array<std::string_view, 10> kMembers = {"Time",      "LevelName", "DollName",  "VehicleName", "PosePrefix",
                                                   "PoseIndex", "KitName",   "PropNames", "SpawnedIds",  "Score"};

// Returns the root's node id, which the callers pass on to finish the graph.
uint32_t build(GraphBuilder& b, const DismountData& d) {
    uint32_t cls = b.addClass(
        gameClass(kDismountClass, kMembers,
                  {MemberType::ofPrimitive(PrimitiveType::DateTime), MemberType::ofString(), MemberType::ofString(),
                   MemberType::ofString(), MemberType::ofString(), MemberType::ofPrimitive(PrimitiveType::Int32),
                   MemberType::ofString(), MemberType::ofStringArray(), MemberType::ofPrimitiveArray(PrimitiveType::Int32),
                   MemberType::ofPrimitive(PrimitiveType::Single)}));
    uint32_t root = b.object(cls);
    b.set(root, 0, dateTimeValue(d.Time, "Time"));
    // An unset level name is written as null, which keeps it apart from an empty text.
    b.set(root, 1, d.LevelName ? b.text(*d.LevelName) : Value::null());
    b.set(root, 2, b.sharedText(d.DollName));
    b.set(root, 3, b.sharedText(d.VehicleName));
    b.set(root, 4, b.sharedText(d.PosePrefix));
    b.set(root, 5, Value::ofInt32(d.PoseIndex));
    b.set(root, 6, b.sharedText(d.KitName));
    uint32_t props = b.array(RecordType::ArraySingleString, MemberType::ofString(), uint32_t(d.PropNames.size()));
    for (uint32_t i = 0; i < d.PropNames.size(); ++i) b.set(props, i, b.sharedText(d.PropNames[i]));
    // Null is written only when the flag is set and the list is empty; a list with entries wins
    // over a stale flag. `SpawnedIds` below follows the same rule.
    b.set(root, 7, d.PropNamesIsNull && d.PropNames.empty() ? Value::null() : Value::ofNode(props));
    b.set(root, 8,
          d.SpawnedIdsIsNull && d.SpawnedIds.empty()
              ? Value::null()
              : Value::ofNode(b.primitiveArray(PrimitiveType::Int32, d.SpawnedIds.data(), uint32_t(d.SpawnedIds.size()))));
    b.set(root, 9, Value::ofSingle(d.Score));
    return root;
}

} // namespace

Graph DismountDataFormat::toGraph(const DismountData& d) {
    GraphBuilder b;
    return b.finish(build(b, d));
}

DismountData DismountDataFormat::fromGraph(const Graph& g) {
    uint32_t root = expectClass(g, Value::ofNode(g.root), kDismountClass, "run summary");
    Layout<10> layout(kMembers);
    auto member = [&](size_t i) -> const Value& { return layout.get(g, root, i); };
    DismountData d;
    d.Time = asDateTime(member(0), "Time");
    d.LevelName = asString(g, member(1), "LevelName");
    // One `SharedTexts` serves the whole read, including the items of `PropNames`, as the
    // counterpart of `sharedText` in `build`.
    SharedTexts texts(g);
    d.DollName = texts.get(member(2), "DollName");
    d.VehicleName = texts.get(member(3), "VehicleName");
    d.PosePrefix = texts.get(member(4), "PosePrefix");
    d.PoseIndex = asInt32(member(5), "PoseIndex");
    d.KitName = texts.get(member(6), "KitName");
    auto props = asArray(g, member(7), "PropNames");
    // Remembers that the array was null rather than empty, so writing the summary again gives the
    // same form.
    d.PropNamesIsNull = !props;
    if (props) {
        // The length comes from the input, so it is charged to the budget before memory is
        // reserved for it.
        CopyBudget(g).takeList(*props, 1, "PropNames");
        d.PropNames.reserve(props->size());
        for (const Value& p : *props) d.PropNames.push_back(texts.get(p, "PropNames item"));
    }
    auto ids = asPrimitiveArray(g, member(8), PrimitiveType::Int32, "SpawnedIds");
    d.SpawnedIdsIsNull = !ids;
    if (ids) {
        // The array arrives as raw bytes, four per id, so 12 bytes make 3 ids. The copy keeps the
        // byte order as it is, and the check avoids calling `memcpy` with the null pointer an
        // empty vector may give.
        d.SpawnedIds.resize(ids->size() / 4);
        if (!d.SpawnedIds.empty()) std::memcpy(d.SpawnedIds.data(), ids->data(), d.SpawnedIds.size() * 4);
    }
    d.Score = asSingle(member(9), "Score");
    return d;
}

std::string DismountDataFormat::write(const DismountData& d) {
    return writeGameStream([&](GraphBuilder& b) { return build(b, d); });
}

DismountData DismountDataFormat::read(std::string_view bytes) {
    return readGameStream(bytes, [](const Graph& g) { return fromGraph(g); });
}
