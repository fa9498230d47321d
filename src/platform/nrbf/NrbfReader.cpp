/*
 * Parses a binary object stream into a Graph of nodes, values, classes, arrays and text bytes. A
 * Reader walks the input once, front to back: the header, then records up to the message end, with
 * nested records read by recursion. Objects, strings and arrays enter an id table as they are met,
 * while references are first stored as bare ids and turned into node indices in a final pass,
 * since they may point forward. Memory is charged against a budget derived from the input's size,
 * and a violation ends the read with a FormatError. StreamReader keeps its buffers for the next
 * read; the free functions use buffers of their own.
 */
#include "platform/nrbf/NrbfReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/nrbf/DecimalText.h"
#include "platform/nrbf/NrbfMapping.h"

namespace wd::nrbf {

void KnownLayouts::add(std::string className, std::initializer_list<std::pair<std::string_view, PrimitiveType>> primitives) {
    // Calls add up: naming a class again appends to its members, and the first entry for a member
    // name wins in primitiveOf. A class added with an empty list still counts as known, which says
    // that its members are all stored as records.
    auto& members = classes_[std::move(className)];
    for (const auto& [name, type] : primitives) members.emplace_back(std::string(name), type);
}

namespace {
// Matches the part of the name before the element type, so lists of any element share one built-in
// layout and need no entry of their own.
bool isGenericList(std::string_view className) {
    static constexpr std::string_view kList = "System.Collections.Generic.List`1[[";
    return className.substr(0, kList.size()) == kList;
}
} // namespace

bool KnownLayouts::knows(std::string_view className) const {
    return isGenericList(className) || classes_.count(std::string(className)) != 0;
}

PrimitiveType KnownLayouts::primitiveOf(std::string_view className, std::string_view member) const {
    // None means that the member is stored as a record, not that it is an error: for a list,
    // `_size` and `_version` are raw Int32 values and `_items` is a record.
    if (isGenericList(className)) return member == "_size" || member == "_version" ? PrimitiveType::Int32 : PrimitiveType::None;
    auto found = classes_.find(std::string(className));
    if (found == classes_.end()) return PrimitiveType::None;
    for (const auto& [name, type] : found->second)
        if (name == member) return type;
    return PrimitiveType::None;
}

// `base` is the text's offset in the whole input and serves only the error messages. A failure
// names the first byte of the bad sequence, not the byte within it that broke the rule.
void checkUtf8(std::string_view text, size_t base, const char* what) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    size_t n = text.size(), i = 0;
    auto bad = [&](size_t at) { throw FormatError("at byte " + std::to_string(base + at) + ": invalid UTF-8 in " + what); };
    while (i < n) {
        // Plain ASCII eight bytes at a time: nearly every name in a level.
        if (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, s + i, 8);
            // A set top bit in any of the eight bytes means that non-ASCII text lies among them;
            // the test gives the same answer in either byte order. Such a block falls through to
            // the step below, which advances by one character before the fast path is tried again.
            if (!(word & 0x8080808080808080ULL)) {
                i += 8;
                continue;
            }
        }
        uint8_t b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t cp;
        // 0xc0 and 0xc1 could only start overlong forms, and bytes above 0xf4 only code points
        // past U+10FFFF, so neither is accepted as a first byte. A stray continuation byte ends in
        // the last branch too.
        if (b >= 0xc2 && b <= 0xdf) extra = 1, cp = b & 0x1f;
        else if (b >= 0xe0 && b <= 0xef) extra = 2, cp = b & 0x0f;
        else if (b >= 0xf0 && b <= 0xf4) extra = 3, cp = b & 0x07;
        else bad(i);
        // The last continuation byte sits at i + extra and must lie inside the text: with n = 2, a
        // three-byte sequence at 0 needs index 2 and fails before anything past the end is read.
        if (i + extra >= n) bad(i);
        for (size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xc0) != 0x80) bad(i);
            // Six bits join per continuation byte: e2 82 ac goes 0x2, 0x82, 0x20ac.
            cp = cp << 6 | (s[i + k] & 0x3f);
        }
        // Refuses what the first byte alone cannot rule out: e0 80 80 decodes to 0, an overlong
        // form, and ed a0 80 to the surrogate U+D800.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) bad(i);
        i += extra + 1;
    }
}

namespace {

// Object ids to node indices. Streams number their objects densely from 1 (inline structs from
// -1 down), so two arrays serve nearly every id; ids beyond a bound set by the input's size go to
// a hash map, keeping memory proportional to the input.
class IdTable {
public:
    // Stands both for an empty slot and for an id that was not found, so no node may have this
    // index.
    static constexpr uint32_t kNone = 0xffffffffu;

    void reset(size_t inputBytes) {
        // The bound decides which table an id belongs to, in insert and find alike, so it must not
        // change while the tables hold ids. An input of 10,000 bytes gives 6024: smaller
        // magnitudes go to the arrays, the rest to the hash map.
        bound_ = inputBytes / 2 + 1024;
        positive_.clear();
        negative_.clear();
        far_.clear();
    }
    // False when the id is taken. `grown` receives the bytes of table added.
    bool insert(int32_t id, uint32_t node, size_t& grown) {
        // Widened before negating, since the lowest int32 has no positive counterpart in 32 bits.
        int64_t magnitude = id < 0 ? -int64_t(id) : int64_t(id);
        if (size_t(magnitude) < bound_) {
            auto& side = id < 0 ? negative_ : positive_;
            if (size_t(magnitude) >= side.size()) {
                size_t before = side.size();
                // Grows to at least double, so ids that rise one by one do not resize each time,
                // but never past the bound. With 8 slots, id 9 gives max(16, 10) = 16. The new
                // slots hold kNone and read as free.
                side.resize(std::min(bound_, std::max(side.size() * 2, size_t(magnitude) + 1)), kNone);
                grown = (side.size() - before) * sizeof(uint32_t);
            }
            uint32_t& slot = side[size_t(magnitude)];
            if (slot != kNone) return false;
            slot = node;
            return true;
        }
        grown = 48; // a hash map entry
        return far_.emplace(id, node).second;
    }
    uint32_t find(int32_t id) const {
        int64_t magnitude = id < 0 ? -int64_t(id) : int64_t(id);
        if (size_t(magnitude) < bound_) {
            const auto& side = id < 0 ? negative_ : positive_;
            // An id past the array's end was simply never inserted; the array grows only as far as
            // the ids seen.
            return size_t(magnitude) < side.size() ? side[size_t(magnitude)] : kNone;
        }
        auto found = far_.find(id);
        return found == far_.end() ? kNone : found->second;
    }
    size_t capacityBytes() const { return (positive_.capacity() + negative_.capacity()) * sizeof(uint32_t); }
    void release() {
        positive_ = {};
        negative_ = {};
        far_ = {};
    }

private:
    size_t bound_ = 1024;
    std::vector<uint32_t> positive_, negative_;
    std::unordered_map<int32_t, uint32_t> far_;
};

} // namespace

// Working storage of a read, kept apart from Reader so that StreamReader can hand the same buffers
// to one read after another. Reader's constructor resets what the previous read left.
struct StreamReader::Buffers {
    Graph graph;
    IdTable ids;
    // Elements of the arrays being read, one buffer per nesting depth: an array's elements are
    // gathered here and stored once the array is complete, only up to its last non-null element.
    std::vector<std::vector<Value>> pending;
    std::unordered_map<int32_t, std::string> libraries;
};

namespace {

// One pass over one input, used for a single run. It holds references to the caller's buffers and
// pointers into the caller's bytes, so both must outlive it. After a failure the graph is left
// half built, to be cleared by the next Reader on the same buffers.
class Reader {
public:
    Reader(std::string_view bytes, const ReadLimits& limits, const KnownLayouts* layouts, StreamReader::Buffers& buffers)
        : begin_(reinterpret_cast<const uint8_t*>(bytes.data())), p_(begin_), end_(begin_ + bytes.size()), limits_(limits),
          layouts_(layouts), budget_(limits.baseBytes + limits.bytesPerInputByte * bytes.size()), graph_(buffers.graph),
          ids_(buffers.ids), pending_(buffers.pending), libraries_(buffers.libraries) {
        graph_.clear();
        ids_.reset(bytes.size());
        libraries_.clear();
        // readRecord refuses depths above maxDepth before it reads any elements, so depths 0 to
        // maxDepth all find a buffer. Sizing the outer vector once also keeps references to its
        // buffers valid during nested reads.
        if (pending_.size() < size_t(limits.maxDepth) + 2) pending_.resize(size_t(limits.maxDepth) + 2);
        // Strings and primitive arrays are copied from the input, so the input's size bounds them.
        if (graph_.data.capacity() < bytes.size()) graph_.data.reserve(bytes.size());
    }

    void run() {
        if (remaining() == 0) fail("empty stream");
        if (u8() != uint8_t(RecordType::SerializedStreamHeader)) fail("stream does not start with a header record");
        int32_t rootId = i32();
        i32(); // header id
        int32_t major = i32();
        int32_t minor = i32();
        if (major != 1 || minor != 0) fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));
        for (;;) {
            if (remaining() == 0) fail("stream ends before its message end record");
            size_t at = offset();
            uint8_t type = u8();
            // Reading stops here; bytes after the end record are not looked at.
            if (type == uint8_t(RecordType::MessageEnd)) break;
            if (type == uint8_t(RecordType::BinaryLibrary)) {
                readLibrary();
                continue;
            }
            Value v = readRecord(type, at, 0);
            // A null, a bare reference or a lone primitive makes no node that others could refer
            // to, so only records that yield one are accepted at this level.
            if (!v.isNode()) fail(at, "record type " + std::to_string(type) + " cannot stand at the top level");
        }
        resolve();
        // The root is looked up after all records are read, because the header names it before its
        // record appears.
        uint32_t root = ids_.find(rootId);
        if (root == IdTable::kNone) fail("root object " + std::to_string(rootId) + " is missing");
        graph_.root = root;
    }

private:
    [[noreturn]] void fail(const std::string& what) const { fail(offset(), what); }
    [[noreturn]] void fail(size_t at, const std::string& what) const {
        throw FormatError("at byte " + std::to_string(at) + ": " + what);
    }

    size_t offset() const { return size_t(p_ - begin_); }
    size_t remaining() const { return size_t(end_ - p_); }
    void need(size_t n) const {
        if (remaining() < n) fail("stream is truncated");
    }
    uint8_t u8() {
        need(1);
        return *p_++;
    }
    int32_t i32() {
        need(4);
        // Little-endian whatever the host is, and put together unsigned so that a top byte of 0x80
        // or more does not shift into a sign bit.
        uint32_t v = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
        p_ += 4;
        return int32_t(v);
    }
    int32_t count(const char* what) {
        int32_t n = i32();
        if (n < 0) fail(std::string("negative ") + what + " " + std::to_string(n));
        return n;
    }
    // Reads without a bounds check; the caller must have made sure that eight bytes are there.
    static uint64_t fixedAt(const uint8_t* at) {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(at[i]) << (8 * i);
        return v;
    }
    uint64_t fixed(int size) {
        need(size_t(size));
        uint64_t v = 0;
        for (int i = 0; i < size; ++i) v |= uint64_t(p_[i]) << (8 * i);
        p_ += size;
        return v;
    }

    void charge(size_t bytes) {
        // Compared before subtracting, as the unsigned budget would otherwise wrap round to a huge
        // allowance.
        if (bytes > budget_) fail("stream needs more memory than its size allows");
        budget_ -= bytes;
    }

    // A length-prefixed UTF-8 text of the input.
    std::string_view lpsView(const char* what) {
        uint32_t length = 0;
        // Seven bits per byte, lowest first, with the top bit set while more follow: ac 02 gives
        // 0x2c + (2 << 7) = 44 + 256 = 300.
        for (int shift = 0;; shift += 7) {
            if (shift > 28) fail("string length prefix is longer than five bytes");
            uint8_t b = u8();
            length |= uint32_t(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        if (length > uint32_t(std::numeric_limits<int32_t>::max())) fail("string length out of range");
        need(length);
        std::string_view text(reinterpret_cast<const char*>(p_), length);
        // Checked before p_ moves on, so that offset() still gives the start of the text for the
        // message.
        checkUtf8(text, offset(), what);
        p_ += length;
        return text;
    }
    // The same, appended to the graph's bytes: (offset, length).
    std::pair<uint32_t, uint32_t> lps(const char* what) {
        std::string_view text = lpsView(what);
        charge(text.size());
        // An offset rather than a pointer, because later appends may move the graph's bytes.
        uint32_t at = uint32_t(graph_.data.size());
        graph_.data.append(text);
        return {at, uint32_t(text.size())};
    }
    std::string lpsString(const char* what) {
        std::string_view text = lpsView(what);
        charge(text.size() + sizeof(std::string));
        return std::string(text);
    }

    uint32_t addNode(Node n, int32_t id, size_t at) {
        n.id = id;
        uint32_t index = uint32_t(graph_.nodes.size());
        size_t grown = 0;
        // The node is registered before its contents are read, so a duplicate id fails early and
        // records nested in this one can already find it. Node references do not survive the push
        // below; callers keep the index.
        if (!ids_.insert(id, index, grown)) fail(at, "object id " + std::to_string(id) + " is used twice");
        charge(sizeof(Node) + grown);
        graph_.nodes.push_back(n);
        return index;
    }
    // For a node without an entry in the id table: nothing in the stream can refer to it, only the
    // value that stores its index.
    uint32_t addHiddenNode(Node n) {
        charge(sizeof(Node));
        graph_.nodes.push_back(n);
        return uint32_t(graph_.nodes.size() - 1);
    }

    void readLibrary() {
        size_t at = offset();
        int32_t id = i32();
        std::string name = lpsString("a library name");
        charge(64);
        if (!libraries_.emplace(id, std::move(name)).second) fail(at, "library id " + std::to_string(id) + " is used twice");
    }

    PrimitiveType primitiveCode() {
        uint8_t code = u8();
        if (!isValidPrimitive(code)) fail("invalid primitive type " + std::to_string(code));
        return PrimitiveType(code);
    }

    // Values other copies of the game refuse to read are refused here too, wherever they stand.
    Value readPrimitive(PrimitiveType type) {
        if (type == PrimitiveType::Char) return Value::raw(type, utf8Char());
        if (type == PrimitiveType::Decimal) {
            // A Decimal is stored as text, so the characters go into the graph's bytes under a
            // hidden String node. The value itself keeps the type with zero bits and points to
            // that node.
            size_t valueAt = offset();
            auto [at, length] = lps("a Decimal value");
            if (std::string problem = decimalTextProblem(std::string_view(graph_.data).substr(at, length)); !problem.empty())
                fail(valueAt, problem);
            Node n;
            n.kind = NodeKind::String;
            n.first = at;
            n.count = length;
            Value v = Value::raw(type, 0);
            v.node = addHiddenNode(n);
            return v;
        }
        size_t valueAt = offset();
        Value v = Value::raw(type, fixed(primitiveSize(type)));
        if (type == PrimitiveType::DateTime) checkDateTime(v.bits, valueAt);
        return v;
    }

    void checkDateTime(uint64_t raw, size_t at) const {
        DateTime t{raw};
        if (!t.inRange()) fail(at, "a DateTime of " + std::to_string(t.ticks()) + " ticks lies beyond the year 9999");
    }

    // One UTF-16 unit as UTF-8: a code point below U+10000 that is no surrogate.
    uint32_t utf8Char() {
        size_t at = offset();
        uint8_t b = u8();
        // Four-byte forms give -1: they encode code points from U+10000 up, which do not fit one
        // UTF-16 unit.
        int extra = b < 0x80 ? 0 : (b >= 0xc2 && b <= 0xdf) ? 1 : (b & 0xf0) == 0xe0 ? 2 : -1;
        if (extra < 0) fail(at, "invalid UTF-8 in a Char value");
        // The mask leaves the first byte's payload: 0x1f for one continuation byte, 0x0f for two.
        // So c3 a9 gives 3 << 6 | 0x29 = 0xe9.
        uint32_t cp = extra == 0 ? b : b & (0x3f >> extra);
        for (int i = 0; i < extra; ++i) {
            uint8_t c = u8();
            if ((c & 0xc0) != 0x80) fail(at, "invalid UTF-8 in a Char value");
            cp = cp << 6 | (c & 0x3f);
        }
        if ((extra == 2 && cp < 0x800) || (cp >= 0xd800 && cp <= 0xdfff)) fail(at, "invalid UTF-8 in a Char value");
        return cp;
    }

    // Reads what follows a type code: a primitive code, a class name, or a class name and library
    // id. The remaining types carry nothing more, so nothing may be consumed for them.
    MemberType readAdditional(BinaryType type) {
        MemberType mt;
        mt.binaryType = type;
        switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: mt.primitive = primitiveCode(); break;
        case BinaryType::SystemClass: mt.className = lpsString("a class name"); break;
        case BinaryType::Class: {
            mt.className = lpsString("a class name");
            // Taken before the id is read, so an undefined library is reported at the id itself.
            size_t at = offset();
            mt.library = libraryName(i32(), at);
            charge(mt.library.size() + sizeof(std::string));
            break;
        }
        default: break;
        }
        return mt;
    }

    BinaryType binaryTypeCode() {
        uint8_t code = u8();
        if (code > uint8_t(BinaryType::PrimitiveArray)) fail("invalid member type " + std::to_string(code));
        return BinaryType(code);
    }

    const std::string& libraryName(int32_t id, size_t at) {
        auto found = libraries_.find(id);
        // Library records must come before their first use; unlike object references, library ids
        // are not resolved later.
        if (found == libraries_.end()) fail(at, "library id " + std::to_string(id) + " is not defined");
        return found->second;
    }

    // Reads the rest of a record whose type byte was already read, in a member or element position.
    Value readRecord(uint8_t type, size_t at, int depth) {
        // A library may precede the record that first needs it, even in a member position.
        while (type == uint8_t(RecordType::BinaryLibrary)) {
            readLibrary();
            // Moves on with each library, so that later errors point at the record that follows it
            // and not at the library.
            at = offset();
            type = u8();
        }
        if (depth > limits_.maxDepth) fail(at, "records nest deeper than " + std::to_string(limits_.maxDepth));
        switch (RecordType(type)) {
        case RecordType::ClassWithId: {
            int32_t id = i32();
            size_t metaAt = offset();
            int32_t metadataId = i32();
            // The metadata id is that of an earlier object, whose node leads to its class. An
            // object is registered before its members are read, so a nested object can reuse the
            // class of the one around it.
            uint32_t meta = ids_.find(metadataId);
            if (meta == IdTable::kNone || graph_.nodes[meta].kind != NodeKind::Object)
                fail(metaAt, "class-with-id refers to unknown class metadata " + std::to_string(metadataId));
            return Value::ofNode(readMembers(graph_.nodes[meta].info, id, at, depth));
        }
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: return Value::ofNode(readClassRecord(RecordType(type), at, depth));
        case RecordType::BinaryObjectString: {
            int32_t id = i32();
            auto [first, length] = lps("a string");
            Node n;
            n.kind = NodeKind::String;
            n.first = first;
            n.count = length;
            return Value::ofNode(addNode(n, id, at));
        }
        case RecordType::BinaryArray: return Value::ofNode(readBinaryArray(at, depth));
        case RecordType::ArraySinglePrimitive: return Value::ofNode(readPrimitiveArray(at));
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: {
            int32_t id = i32();
            int32_t length = count("array length");
            ArrayInfo info;
            info.form = RecordType(type);
            info.element = RecordType(type) == RecordType::ArraySingleString ? MemberType::ofString() : MemberType::ofObject();
            info.lengths = {length};
            return Value::ofNode(readElements(std::move(info), size_t(length), id, at, depth));
        }
        case RecordType::MemberPrimitiveTyped: {
            // A boxed primitive becomes a plain value, with no node or id of its own.
            PrimitiveType pt = primitiveCode();
            return readPrimitive(pt);
        }
        case RecordType::MemberReference: {
            Value v;
            v.kind = Value::Kind::Reference;
            // Holds the id's 32 bits until resolve swaps them for a node index; going through
            // uint32_t lets negative ids survive the round trip.
            v.bits = uint32_t(i32());
            return v;
        }
        case RecordType::ObjectNull: return Value::null();
        default: fail(at, "unexpected record type " + std::to_string(type));
        }
    }

    uint32_t readClassRecord(RecordType rt, size_t at, int depth) {
        bool system = rt == RecordType::SystemClassWithMembers || rt == RecordType::SystemClassWithMembersAndTypes;
        bool typed = rt == RecordType::SystemClassWithMembersAndTypes || rt == RecordType::ClassWithMembersAndTypes;
        int32_t id = i32();
        ClassInfo info;
        info.name = lpsString("a class name");
        int32_t members = count("member count");
        // Each name takes at least its length byte, so a larger count cannot be honest. Refusing
        // it here keeps the reserves below from asking for memory the stream could never fill.
        if (size_t(members) > remaining()) fail("member count " + std::to_string(members) + " exceeds the stream");
        charge(sizeof(ClassInfo) + size_t(members) * (sizeof(std::string) + sizeof(MemberType)));
        info.memberNames.reserve(size_t(members));
        for (int32_t i = 0; i < members; ++i) info.memberNames.push_back(lpsString("a member name"));
        info.typed = typed;
        info.memberTypes.reserve(size_t(members));
        if (typed) {
            std::vector<BinaryType> kinds(static_cast<size_t>(members), BinaryType::Primitive);
            // The type codes of all members come first and their additional data after, in the
            // same order, hence two loops rather than one.
            for (auto& k : kinds) k = binaryTypeCode();
            for (auto k : kinds) info.memberTypes.push_back(readAdditional(k));
        } else {
            // Without member types, the class's known layout says which members are stored raw.
            // Of a class without one, any member may be raw and of any width: reading on would
            // take its values for records.
            if (members > 0 && !(layouts_ && layouts_->knows(info.name)))
                fail(at, "class " + info.name + " is stored without member types, and its layout is not known");
            // Member types stay parallel to the names, since readMembers looks them up by index. A
            // member the layout does not list as primitive is read as a record.
            for (const auto& name : info.memberNames) {
                PrimitiveType raw = layouts_ ? layouts_->primitiveOf(info.name, name) : PrimitiveType::None;
                info.memberTypes.push_back(raw == PrimitiveType::None ? MemberType::ofObject() : MemberType::ofPrimitive(raw));
            }
        }
        // Only non-system classes carry a library id, and it stands after the member types and
        // before the first member value.
        if (!system) {
            size_t libAt = offset();
            info.library = libraryName(i32(), libAt);
            charge(info.library.size());
        }
        // Stored before the members are read: the index passed on must stay this class's even when
        // members add classes of their own.
        graph_.classes.push_back(std::move(info));
        return readMembers(uint32_t(graph_.classes.size() - 1), id, at, depth);
    }

    uint32_t readMembers(uint32_t classIndex, int32_t id, size_t at, int depth) {
        size_t members = graph_.classes[classIndex].memberNames.size();
        // Each member takes at least one byte of the stream.
        if (members > remaining()) fail(at, "object of " + std::to_string(members) + " members exceeds the stream");
        charge(members * sizeof(Value));
        Node n;
        n.kind = NodeKind::Object;
        // An object whose record stands inside another record is marked as a value type; one at
        // the top level is not.
        n.valueType = depth > 0;
        n.info = classIndex;
        n.first = uint32_t(graph_.values.size());
        n.count = uint32_t(members);
        // All slots are taken at once, so the members lie side by side from `first`, and whatever
        // nested objects add comes after them.
        graph_.values.resize(graph_.values.size() + members);
        uint32_t index = addNode(n, id, at);
        for (size_t i = 0; i < members; ++i) {
            // The class vector may grow while members are read, so look the type up each time.
            const MemberType& mt = graph_.classes[classIndex].memberTypes[i];
            Value v;
            if (mt.binaryType == BinaryType::Primitive) {
                v = readPrimitive(mt.primitive);
            } else {
                size_t valueAt = offset();
                uint8_t type = u8();
                if (type == uint8_t(RecordType::ObjectNullMultiple) || type == uint8_t(RecordType::ObjectNullMultiple256))
                    fail(valueAt, "a run of nulls stands in a member position");
                v = readRecord(type, valueAt, depth + 1);
            }
            // Indexed anew through `first`, because reading the member may have grown the vector
            // and moved its contents.
            graph_.values[n.first + i] = v;
        }
        return index;
    }

    uint32_t readPrimitiveArray(size_t at) {
        int32_t id = i32();
        int32_t length = count("array length");
        PrimitiveType type = primitiveCode();
        Node n;
        n.kind = NodeKind::PrimitiveArray;
        n.info = uint32_t(type);
        n.count = uint32_t(length);
        // Elements are kept in their stream form, as one block of bytes; decoding is left to
        // whoever reads the array.
        const uint8_t* start = p_;
        if (int size = primitiveSize(type); size > 0) {
            // Multiplied in 64 bits: 2^30 elements of 8 bytes make 2^33, which 32 bits would cut
            // to 0.
            if (uint64_t(length) * uint64_t(size) > remaining())
                fail("array of " + std::to_string(length) + " elements exceeds the stream");
            if (type == PrimitiveType::DateTime)
                for (int32_t i = 0; i < length; ++i) checkDateTime(fixedAt(p_ + 8 * size_t(i)), offset() + 8 * size_t(i));
            p_ += size_t(length) * size_t(size);
        } else {
            if (size_t(length) > remaining()) fail("array of " + std::to_string(length) + " elements exceeds the stream");
            // Elements of varying width are parsed one by one to check them and to find where the
            // array ends. Whatever that pass added to the graph is then undone, which works
            // because hidden nodes leave no id behind.
            size_t dataMark = graph_.data.size();
            size_t nodeMark = graph_.nodes.size();
            size_t budgetMark = budget_;
            for (int32_t i = 0; i < length; ++i) readPrimitive(type); // validates Char and Decimal elements
            graph_.data.resize(dataMark);
            graph_.nodes.resize(nodeMark);
            budget_ = budgetMark;
        }
        // Taken only after the rollback above, so it marks where the copied block really starts.
        n.first = uint32_t(graph_.data.size());
        n.bytes = uint32_t(p_ - start);
        charge(n.bytes);
        graph_.data.append(reinterpret_cast<const char*>(start), n.bytes);
        return addNode(n, id, at);
    }

    uint32_t readBinaryArray(size_t at, int depth) {
        int32_t id = i32();
        uint8_t kind = u8();
        if (kind > uint8_t(BinaryArrayType::RectangularOffset)) fail("invalid array kind " + std::to_string(kind));
        int32_t rank = count("array rank");
        if (rank < 1 || rank > 32) fail("array rank " + std::to_string(rank) + " out of range");
        ArrayInfo info;
        info.form = RecordType::BinaryArray;
        info.arrayType = BinaryArrayType(kind);
        uint64_t total = 1;
        for (int32_t i = 0; i < rank; ++i) {
            int32_t length = count("array length");
            info.lengths.push_back(length);
            // Checked after each dimension, so both factors stay below 2^31 and the product cannot
            // overflow 64 bits. Lengths 3 and 4 give 12 elements, stored as one flat run.
            total *= uint64_t(length);
            if (total > uint64_t(std::numeric_limits<int32_t>::max())) fail("array has more than 2^31 elements");
        }
        // Only the offset kinds store lower bounds, one per dimension, between the lengths and the
        // element type.
        if (kind >= uint8_t(BinaryArrayType::SingleOffset))
            for (int32_t i = 0; i < rank; ++i) info.lowerBounds.push_back(i32());
        info.element = readAdditional(binaryTypeCode());
        return readElements(std::move(info), size_t(total), id, at, depth);
    }

    uint32_t readElements(ArrayInfo info, size_t total, int32_t id, size_t at, int depth) {
        charge(sizeof(ArrayInfo) + (info.lengths.size() + info.lowerBounds.size()) * sizeof(int32_t));
        bool primitive = info.element.binaryType == BinaryType::Primitive;
        PrimitiveType pt = info.element.primitive;
        // A raw element takes at least one byte. Other elements get no such check, since one short
        // record can stand for a long run of nulls.
        if (primitive && total > remaining()) fail(at, "array of " + std::to_string(total) + " elements exceeds the stream");
        graph_.arrays.push_back(std::move(info));
        Node n;
        n.kind = NodeKind::Array;
        n.info = uint32_t(graph_.arrays.size() - 1);
        // For an array node, `bytes` holds the full element count, while `count` is set at the end
        // to the number of values actually stored.
        n.bytes = uint32_t(total);
        uint32_t index = addNode(n, id, at);

        std::vector<Value>& pending = pending_[size_t(depth)];
        pending.clear();
        auto put = [&](size_t i, Value v) {
            // Nulls before this element take their slots only now.
            if (i >= pending.size()) {
                // Charges only the slots this element adds. Nulls at the end never get here and
                // cost nothing, however long their run.
                charge((i + 1 - pending.size()) * sizeof(Value));
                pending.resize(i + 1);
            }
            pending[i] = v;
        };
        for (size_t i = 0; i < total;) {
            if (primitive) {
                put(i, readPrimitive(pt));
                ++i;
                continue;
            }
            size_t itemAt = offset();
            uint8_t type = u8();
            size_t nulls = 0;
            // Each form of null only advances `i`. In an array of 8 holding A, null, B and five
            // more nulls, the gap is filled when B is put at index 2, and 3 values are stored.
            if (type == uint8_t(RecordType::ObjectNullMultiple256)) nulls = u8();
            else if (type == uint8_t(RecordType::ObjectNullMultiple)) nulls = size_t(count("null count"));
            else if (type == uint8_t(RecordType::ObjectNull)) nulls = 1;
            else {
                // Nested arrays gather their elements one level deeper, so this buffer stays ours.
                Value v = readRecord(type, itemAt, depth + 1);
                put(i++, v);
                continue;
            }
            // Written as a subtraction, which cannot wrap because `i` never exceeds `total`.
            if (nulls > total - i) fail(itemAt, "run of " + std::to_string(nulls) + " nulls passes the end of its array");
            i += nulls;
        }
        // Fetched again by index, since nested records may have moved the nodes. The elements are
        // stored only now, so they lie together and not mixed with those of nested arrays.
        Node& stored = graph_.nodes[index];
        stored.first = uint32_t(graph_.values.size());
        stored.count = uint32_t(pending.size());
        graph_.values.insert(graph_.values.end(), pending.begin(), pending.end());
        return index;
    }

    // Runs once every record is in the table, so it does not matter whether a reference stood
    // before or after its target. An id still missing here fails the whole read.
    void resolve() {
        for (Value& v : graph_.values) resolveOne(v);
    }
    void resolveOne(Value& v) {
        if (v.kind != Value::Kind::Reference) return;
        int32_t id = int32_t(uint32_t(v.bits));
        uint32_t found = ids_.find(id);
        if (found == IdTable::kNone) throw FormatError("reference to missing object id " + std::to_string(id));
        v = Value::ofNode(found);
    }

    const uint8_t* begin_;
    const uint8_t* p_;
    const uint8_t* end_;
    ReadLimits limits_;
    const KnownLayouts* layouts_;
    size_t budget_;
    Graph& graph_;
    IdTable& ids_;
    std::vector<std::vector<Value>>& pending_;
    std::unordered_map<int32_t, std::string>& libraries_;
};

} // namespace

StreamReader::StreamReader() : buffers_(std::make_unique<Buffers>()) {}
// Defined here, where Buffers is a complete type, which destroying it through the smart pointer
// needs.
StreamReader::~StreamReader() = default;

// The graph returned belongs to this reader: the next read overwrites it, and so does a trim that
// goes over its limit. A caller that needs it longer has to copy it.
const Graph& StreamReader::read(std::string_view bytes, const ReadLimits& limits, const KnownLayouts* layouts) {
    Reader(bytes, limits, layouts, *buffers_).run();
    return buffers_->graph;
}

// Adds up the capacities of the graph, the id arrays and the pending buffers. At or under
// `keepBytes` everything stays for reuse; above it the contents are dropped, and the next Reader
// sizes `pending` again.
void StreamReader::trim(size_t keepBytes) {
    size_t pendingBytes = 0;
    for (const auto& p : buffers_->pending) pendingBytes += p.capacity() * sizeof(Value);
    if (buffers_->graph.capacityBytes() + buffers_->ids.capacityBytes() + pendingBytes <= keepBytes) return;
    buffers_->graph = Graph{};
    buffers_->ids.release();
    buffers_->pending.clear();
    buffers_->libraries.clear();
}

Graph read(std::string_view bytes, const ReadLimits& limits, const KnownLayouts* layouts) {
    StreamReader::Buffers buffers;
    Reader(bytes, limits, layouts, buffers).run();
    // The move has to be spelled out, as a member of a local variable is not moved from implicitly
    // on return.
    return std::move(buffers.graph);
}

std::optional<Graph> tryRead(std::string_view bytes, std::string* error, const ReadLimits& limits, const KnownLayouts* layouts) {
    try {
        return read(bytes, limits, layouts);
    } catch (const FormatError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

} // namespace wd::nrbf
