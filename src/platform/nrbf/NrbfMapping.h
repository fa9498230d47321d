#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/SharedString.h"
#include "platform/nrbf/NrbfGraph.h"

// Helpers for mapping typed records to and from graphs: member lookup by name, checked value
// conversions, the core library's generic list and the reference formatter's type objects.
namespace wd::nrbf {

// Date and time as the format stores it: ticks of 100 ns since 0001-01-01 in the low 62 bits, the
// kind (0 unspecified, 1 UTC, 2 local) in the top two.
struct DateTime {
    uint64_t raw = 0;

    static constexpr uint64_t kTicksMask = 0x3fffffffffffffffULL;
    // 9999-12-31 23:59:59.9999999, the last moment the formatter reads back.
    static constexpr int64_t kMaxTicks = 3155378975999999999LL;
    bool inRange() const { return ticks() <= kMaxTicks; }
    static DateTime fromTicks(int64_t ticks, int kind) { return {(uint64_t(ticks) & kTicksMask) | (uint64_t(kind & 3) << 62)}; }
    int64_t ticks() const { return int64_t(raw & kTicksMask); }
    int kind() const { return int(raw >> 62); }
    // The local wall-clock time now, with the local kind.
    static DateTime nowLocal();
    bool operator==(const DateTime&) const = default;
};

// The object a value refers to; FormatError naming `what` when it is not an object.
uint32_t expectObject(const Graph& g, const Value& v, std::string_view what);
// The same, also checking the class name.
uint32_t expectClass(const Graph& g, const Value& v, std::string_view className, std::string_view what);

// Member positions of a class for a fixed list of member names, worked out once per class of the
// stream. A missing member is an error; members not asked for are ignored.
template <size_t N>
class Layout {
public:
    explicit Layout(const std::array<std::string_view, N>& names) : names_(names) {}
    const std::array<int, N>& of(const Graph& g, uint32_t objectNode) {
        uint32_t cls = g.nodes[objectNode].info;
        if (cls >= cached_.size()) cached_.resize(cls + 1);
        auto& slot = cached_[cls];
        if (!slot) {
            std::array<int, N> positions{};
            const ClassInfo& info = g.classes[cls];
            for (size_t i = 0; i < N; ++i) {
                positions[i] = info.memberIndex(names_[i]);
                if (positions[i] < 0) throw FormatError("class " + info.name + " has no member " + std::string(names_[i]));
            }
            slot = positions;
        }
        return *slot;
    }
    // Member `i` (in the order of the names) of an object.
    const Value& get(const Graph& g, uint32_t objectNode, size_t i) {
        return g.values[g.nodes[objectNode].first + uint32_t(of(g, objectNode)[i])];
    }

private:
    std::array<std::string_view, N> names_;
    std::vector<std::optional<std::array<int, N>>> cached_;
};

int32_t asInt32(const Value& v, std::string_view what);
float asSingle(const Value& v, std::string_view what);
bool asBool(const Value& v, std::string_view what);
DateTime asDateTime(const Value& v, std::string_view what);
// A date-time member to write; FormatError when it lies beyond the year 9999.
Value dateTimeValue(DateTime t, std::string_view what);
// A string member: nothing for null.
std::optional<std::string> asString(const Graph& g, const Value& v, std::string_view what);
// A string member read as text, null giving "".
std::string asText(const Graph& g, const Value& v, std::string_view what);
// A primitive array of the given element type (null gives nothing).
std::optional<std::string_view> asPrimitiveArray(const Graph& g, const Value& v, PrimitiveType element, std::string_view what);
// The elements of a single-dimension array of any non-primitive kind (null gives nothing).
std::optional<ValueList> asArray(const Graph& g, const Value& v, std::string_view what);

// Texts of one graph as shared strings: every reference to one string node gives a handle to the
// same text, so a string referred to a million times is held once.
class SharedTexts {
public:
    explicit SharedTexts(const Graph& g) : g_(g) {}
    // A string member, null giving the null text.
    wd::SharedString get(const Value& v, std::string_view what);

private:
    const Graph& g_;
    uint32_t lastNode_ = 0xffffffffu;
    wd::SharedString last_;
    std::unordered_map<uint32_t, wd::SharedString> texts_;
};

// What a mapping may copy out of a graph: records, list entries and keys together, no more than
// the graph has value slots (plus a margin). An object that many places refer to is copied into
// each, so without this a small file that refers to one large list many times would unfold into
// gigabytes.
//
// A run of nulls is one record however many entries it stands for, so null entries are counted
// apart, against an allowance of their own that holds a list of a million nulls.
class CopyBudget {
public:
    static constexpr size_t kNullEntries = size_t(1) << 20;

    explicit CopyBudget(const Graph& g) : left_(g.values.size() + 65536) {}
    void take(size_t entries, std::string_view what) {
        if (entries > left_)
            throw FormatError(std::string(what) + ": the file refers to its objects more often than its size allows");
        left_ -= entries;
    }
    // A list's entries: `perItem` for each item, and one of the allowance for each null.
    void takeList(const ValueList& entries, size_t perItem, std::string_view what) {
        size_t items = 0;
        for (const Value& v : entries.stored()) items += v.isNull() ? 0 : 1;
        size_t nulls = entries.size() - items;
        if (nulls > nullsLeft_)
            throw FormatError(std::string(what) + ": the file's lists hold more than " + std::to_string(kNullEntries) +
                              " null entries");
        nullsLeft_ -= nulls;
        take(items * perItem, what);
    }

private:
    size_t left_;
    size_t nullsLeft_ = kNullEntries;
};

// Slots of a list that refer to the very object an earlier slot refers to, as (slot, earlier slot)
// in slot order. A record keeps them, so that it is written again with the same sharing.
using SharedSlots = std::vector<std::pair<uint32_t, uint32_t>>;

// While a list is read: the earlier slot that refers to the same object, if any (noted in `out`).
class SlotSharing {
public:
    explicit SlotSharing(SharedSlots& out) : out_(out) { out_.clear(); }
    std::optional<uint32_t> earlier(uint32_t node, uint32_t slot) {
        auto [at, fresh] = first_.try_emplace(node, slot);
        if (fresh) return std::nullopt;
        out_.emplace_back(slot, at->second);
        return at->second;
    }

private:
    SharedSlots& out_;
    std::unordered_map<uint32_t, uint32_t> first_;
};

// For writing a list of `count` slots: per slot, the earlier slot it shares its object with, or
// `count` for none. Pairs that do not fit the list are passed over.
std::vector<uint32_t> sharedSlotsOf(const SharedSlots& shared, size_t count);

// Fills the items array of a list from its entries (null ones stay null): `make` makes an entry's
// object; a slot shared with an earlier one refers to that slot's object while `same` finds the
// two entries equal.
template <class T, class Make, class Same>
void fillShared(GraphBuilder& b, uint32_t items, const std::vector<std::optional<T>>& entries, const SharedSlots& shared,
                Make&& make, Same&& same) {
    std::vector<uint32_t> earlier = sharedSlotsOf(shared, entries.size());
    std::vector<uint32_t> nodes(entries.size());
    for (uint32_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]) continue;
        uint32_t first = earlier[i];
        bool sharing = first < entries.size() && entries[first] && same(*entries[first], *entries[i]);
        nodes[i] = sharing ? nodes[first] : make(*entries[i]);
        b.set(items, i, Value::ofNode(nodes[i]));
    }
}

// The generic list of the core library, as the formatter stores it: `_items` (capacity-long array),
// `_size`, `_version`.
class GenericList {
public:
    // "System.Collections.Generic.List`1[[<element>, <library>]]"
    static std::string className(std::string_view elementClass, std::string_view elementLibrary);
    // The capacity a list has after its items were added one by one to an empty list.
    static uint32_t capacityFor(uint32_t count);

    // Adds the list class to a builder; `elements` is the declared type of its array's elements.
    static uint32_t addClass(GraphBuilder& b, std::string_view elementClass, std::string_view elementLibrary);
    // A list object whose items array is `itemsArray` (of capacity length) holding `count` items.
    static uint32_t make(GraphBuilder& b, uint32_t listClass, uint32_t itemsArray, uint32_t count);
    // A `capacityFor(count)`-long array for the list's items, nulls past `count`.
    static uint32_t makeItems(GraphBuilder& b, std::string_view elementClass, std::string_view elementLibrary, uint32_t count);

    // The first `_size` items of a list object (null gives nothing); entries may be null.
    static std::optional<ValueList> items(const Graph& g, const Value& list, std::string_view what);
};

// A reference to a type, as the formatter writes type objects: a core-library holder object with
// the type's full name, the kind 4 and its library's full name.
struct TypeName {
    wd::SharedString fullName;
    wd::SharedString library;
    bool operator==(const TypeName&) const = default;
};

class TypeObject {
public:
    static constexpr const char* kHolderClass = "System.UnitySerializationHolder";
    static constexpr int32_t kPlainType = 4;
    // The holder class; members Data, UnityType, AssemblyName.
    static uint32_t addClass(GraphBuilder& b);
    // A holder object for a type; its two texts are strings of their own, as the formatter makes them.
    static uint32_t make(GraphBuilder& b, uint32_t holderClass, const TypeName& type);
    // The type named by a holder object (null gives nothing).
    static std::optional<TypeName> read(const Graph& g, const Value& v, std::string_view what);
    static std::optional<TypeName> read(const Graph& g, const Value& v, std::string_view what, SharedTexts& texts);
};

} // namespace wd::nrbf
