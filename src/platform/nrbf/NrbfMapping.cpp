/*
 * Converts between the values of a parsed graph and the typed data that record mappings work with.
 * On the reading side, a conversion checks a value's kind before using its payload and throws a
 * FormatError that starts with the caller's `what` text, so a bad stream is reported by member.
 * Where the result can stand for null, null gives an empty optional or a null or empty text. On
 * the writing side, lists and type objects are built in steps: the class is added to the builder
 * first, and the index it returns then serves to make objects whose members are set by position.
 */
#include "platform/nrbf/NrbfMapping.h"

#include <chrono>
#include <ctime>

namespace wd::nrbf {
namespace {

[[noreturn]] void wrongKind(std::string_view what, const char* expected) {
    throw FormatError(std::string(what) + ": expected " + expected);
}

} // namespace

DateTime DateTime::nowLocal() {
    using namespace std::chrono;
    // One clock reading feeds both the tick count and the offset, so the two belong to the same
    // moment even around a change of the local offset.
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Ticks from 0001-01-01 to 1970-01-01, then the local offset from UTC.
    constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
    // The clock is cut to whole microseconds of ten ticks each, so the last decimal digit of the
    // result is 0.
    int64_t sinceEpoch = duration_cast<microseconds>(now.time_since_epoch()).count() * 10;
    // tm_gmtoff counts seconds east of UTC: one hour ahead adds 3600 * 10,000,000 = 36,000,000,000
    // ticks, and an offset west of UTC subtracts.
    int64_t offsetTicks = int64_t(local.tm_gmtoff) * 10000000LL;
    return fromTicks(kUnixEpochTicks + sinceEpoch + offsetTicks, 2);
}

uint32_t expectObject(const Graph& g, const Value& v, std::string_view what) {
    if (!v.isNode() || g.nodes[v.node].kind != NodeKind::Object) wrongKind(what, "an object");
    return v.node;
}

uint32_t expectClass(const Graph& g, const Value& v, std::string_view className, std::string_view what) {
    // The object check has to come first, since only an object's node has a class to look up. The
    // name must then match in full; the class's library is not compared.
    uint32_t node = expectObject(g, v, what);
    if (g.classOf(node).name != className)
        throw FormatError(std::string(what) + ": expected class " + std::string(className) + ", found " + g.classOf(node).name);
    return node;
}

int32_t asInt32(const Value& v, std::string_view what) {
    if (!v.isPrimitive(PrimitiveType::Int32)) wrongKind(what, "an Int32");
    return v.asInt32();
}

float asSingle(const Value& v, std::string_view what) {
    if (!v.isPrimitive(PrimitiveType::Single)) wrongKind(what, "a Single");
    return v.asSingle();
}

bool asBool(const Value& v, std::string_view what) {
    if (!v.isPrimitive(PrimitiveType::Boolean)) wrongKind(what, "a Boolean");
    return v.bits != 0;
}

DateTime asDateTime(const Value& v, std::string_view what) {
    if (!v.isPrimitive(PrimitiveType::DateTime)) wrongKind(what, "a DateTime");
    // Only the low 62 bits are measured against the limit. The kind bits stay in `raw`, so a local
    // time comes back as a local time.
    DateTime t{v.bits};
    if (!t.inRange()) throw FormatError(std::string(what) + ": " + std::to_string(t.ticks()) + " ticks lie beyond the year 9999");
    return t;
}

Value dateTimeValue(DateTime t, std::string_view what) {
    // The same limit as in asDateTime, applied on the way out, so what is written through here can
    // be read back through there.
    if (!t.inRange()) throw FormatError(std::string(what) + ": " + std::to_string(t.ticks()) + " ticks lie beyond the year 9999");
    return Value::ofDateTime(t.raw);
}

std::optional<std::string> asString(const Graph& g, const Value& v, std::string_view what) {
    if (v.isNull()) return std::nullopt;
    if (!v.isNode() || g.nodes[v.node].kind != NodeKind::String) wrongKind(what, "a string");
    return std::string(g.text(v.node));
}

std::string asText(const Graph& g, const Value& v, std::string_view what) { return asString(g, v, what).value_or(""); }

std::optional<std::string_view> asPrimitiveArray(const Graph& g, const Value& v, PrimitiveType element, std::string_view what) {
    if (v.isNull()) return std::nullopt;
    // For a primitive array the node's `info` holds the element type, and it must match exactly;
    // no widening from one number type to another takes place.
    if (!v.isNode() || g.nodes[v.node].kind != NodeKind::PrimitiveArray || PrimitiveType(g.nodes[v.node].info) != element)
        throw FormatError(std::string(what) + ": expected an array of " + primitiveName(element));
    return g.primitiveBytes(v.node);
}

wd::SharedString SharedTexts::get(const Value& v, std::string_view what) {
    if (v.isNull()) return wd::SharedString::null();
    if (!v.isNode() || g_.nodes[v.node].kind != NodeKind::String) wrongKind(what, "a string");
    // Neighbouring records often refer to the same string, so the last node is remembered and a
    // repeat skips the hash lookup. The key is the node index, not the text: two nodes with equal
    // text get an entry each.
    if (v.node == lastNode_) return last_;
    auto found = texts_.find(v.node);
    if (found == texts_.end()) found = texts_.emplace(v.node, wd::SharedString(g_.text(v.node))).first;
    lastNode_ = v.node;
    last_ = found->second;
    return last_;
}

std::optional<ValueList> asArray(const Graph& g, const Value& v, std::string_view what) {
    if (v.isNull()) return std::nullopt;
    if (!v.isNode() || g.nodes[v.node].kind != NodeKind::Array) wrongKind(what, "an array");
    const ArrayInfo& info = g.arrayOf(v.node);
    // Lengths are kept per dimension, and an array of several dimensions is refused here because
    // callers index the result as a plain list.
    if (info.lengths.size() != 1) wrongKind(what, "a single-dimension array");
    return g.items(v.node);
}

std::vector<uint32_t> sharedSlotsOf(const SharedSlots& shared, size_t count) {
    std::vector<uint32_t> earlier(count, uint32_t(count));
    for (auto [slot, first] : shared)
        if (slot < count && first < slot && earlier[first] == count) earlier[slot] = first;
    return earlier;
}

std::string GenericList::className(std::string_view elementClass, std::string_view elementLibrary) {
    std::string name = "System.Collections.Generic.List`1[[";
    name.append(elementClass);
    name.append(", ");
    name.append(elementLibrary);
    name.append("]]");
    return name;
}

uint32_t GenericList::capacityFor(uint32_t count) {
    if (count == 0) return 0;
    uint32_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return capacity;
}

uint32_t GenericList::addClass(GraphBuilder& b, std::string_view elementClass, std::string_view elementLibrary) {
    ClassInfo info;
    info.name = className(elementClass, elementLibrary);
    // make sets the members by position, so this order and the indices 0, 1 and 2 used there must
    // change together. The types below run parallel to the names.
    info.memberNames = {"_items", "_size", "_version"};
    info.memberTypes = {MemberType::ofClass(std::string(elementClass) + "[]", std::string(elementLibrary)),
                        MemberType::ofPrimitive(PrimitiveType::Int32), MemberType::ofPrimitive(PrimitiveType::Int32)};
    return b.addClass(std::move(info));
}

uint32_t GenericList::make(GraphBuilder& b, uint32_t listClass, uint32_t itemsArray, uint32_t count) {
    uint32_t list = b.object(listClass);
    b.set(list, 0, Value::ofNode(itemsArray));
    b.set(list, 1, Value::ofInt32(int32_t(count)));
    b.set(list, 2, Value::ofInt32(int32_t(count))); // one change per item added
    return list;
}

uint32_t GenericList::makeItems(GraphBuilder& b, std::string_view elementClass, std::string_view elementLibrary, uint32_t count) {
    // The array is as long as the capacity, not the count: for 5 items it has 8 slots, and the
    // last 3 stay null.
    return b.array(RecordType::BinaryArray, MemberType::ofClass(std::string(elementClass), std::string(elementLibrary)),
                   capacityFor(count));
}

std::optional<ValueList> GenericList::items(const Graph& g, const Value& list, std::string_view what) {
    if (list.isNull()) return std::nullopt;
    uint32_t node = expectObject(g, list, what);
    const ClassInfo& cls = g.classOf(node);
    // Members are found by name, so a stream may store them in another order than addClass does,
    // or with further members between them.
    int itemsAt = cls.memberIndex("_items");
    int sizeAt = cls.memberIndex("_size");
    if (itemsAt < 0 || sizeAt < 0) throw FormatError(std::string(what) + ": list without _items or _size");
    auto members = g.items(node);
    auto items = asArray(g, members[size_t(itemsAt)], std::string(what) + "._items");
    int32_t size = asInt32(members[size_t(sizeAt)], std::string(what) + "._size");
    // A null `_items` counts as zero slots, so it is accepted only with a size of 0. The check
    // must precede the cut to `size` items below, which relies on that many being there.
    size_t available = items ? items->size() : 0;
    if (size < 0 || size_t(size) > available)
        throw FormatError(std::string(what) + ": list size " + std::to_string(size) + " does not fit its " +
                          std::to_string(available) + " slots");
    // An empty list, as opposed to the empty optional that stands for a null list object.
    if (!items) return ValueList{};
    return items->first(size_t(size));
}

uint32_t TypeObject::addClass(GraphBuilder& b) {
    ClassInfo info;
    info.name = kHolderClass;
    info.memberNames = {"Data", "UnityType", "AssemblyName"};
    info.memberTypes = {MemberType::ofString(), MemberType::ofPrimitive(PrimitiveType::Int32), MemberType::ofString()};
    return b.addClass(std::move(info));
}

uint32_t TypeObject::make(GraphBuilder& b, uint32_t holderClass, const TypeName& type) {
    uint32_t holder = b.object(holderClass);
    // The positions follow the member order in addClass: Data, UnityType, AssemblyName.
    b.set(holder, 0, Value::ofNode(b.uniqueString(type.fullName.view())));
    b.set(holder, 1, Value::ofInt32(kPlainType));
    b.set(holder, 2, Value::ofNode(b.uniqueString(type.library.view())));
    return holder;
}

std::optional<TypeName> TypeObject::read(const Graph& g, const Value& v, std::string_view what) {
    // This cache lasts for one call only. A caller that reads many type objects passes its own, so
    // that a library name referred to by all of them is held once.
    SharedTexts texts(g);
    return read(g, v, what, texts);
}

std::optional<TypeName> TypeObject::read(const Graph& g, const Value& v, std::string_view what, SharedTexts& texts) {
    if (v.isNull()) return std::nullopt;
    uint32_t node = expectClass(g, v, kHolderClass, what);
    const ClassInfo& cls = g.classOf(node);
    int data = cls.memberIndex("Data");
    int library = cls.memberIndex("AssemblyName");
    if (data < 0 || library < 0) throw FormatError(std::string(what) + ": type object without Data or AssemblyName");
    auto members = g.items(node);
    return TypeName{texts.get(members[size_t(data)], what), texts.get(members[size_t(library)], what)};
}

} // namespace wd::nrbf
