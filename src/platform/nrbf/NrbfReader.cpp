#include "platform/nrbf/NrbfReader.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace wd::nrbf {
namespace {

// Object ids to node indices. Streams number their objects densely from 1 (inline structs from
// -1 down), so two arrays serve nearly every id; ids beyond a bound set by the input's size go to
// a hash map, keeping memory proportional to the input.
class IdTable {
public:
    static constexpr uint32_t kNone = 0xffffffffu;
    explicit IdTable(size_t inputBytes) : bound_(2 * inputBytes + 1024) {}

    bool insert(int32_t id, uint32_t node) {
        if (uint32_t* slot = dense(id, true)) {
            if (*slot != kNone) return false;
            *slot = node;
            return true;
        }
        return far_.emplace(id, node).second;
    }
    uint32_t find(int32_t id) const {
        int64_t magnitude = id < 0 ? -int64_t(id) : int64_t(id);
        if (size_t(magnitude) < bound_) {
            const auto& side = id < 0 ? negative_ : positive_;
            return size_t(magnitude) < side.size() ? side[size_t(magnitude)] : kNone;
        }
        auto found = far_.find(id);
        return found == far_.end() ? kNone : found->second;
    }

private:
    uint32_t* dense(int32_t id, bool grow) {
        int64_t magnitude = id < 0 ? -int64_t(id) : int64_t(id);
        if (size_t(magnitude) >= bound_) return nullptr;
        auto& side = id < 0 ? negative_ : positive_;
        if (size_t(magnitude) >= side.size()) {
            if (!grow) return nullptr;
            side.resize(std::min(bound_, std::max(side.size() * 2, size_t(magnitude) + 1)), kNone);
        }
        return &side[size_t(magnitude)];
    }

    size_t bound_;
    std::vector<uint32_t> positive_, negative_;
    std::unordered_map<int32_t, uint32_t> far_;
};

class Reader {
public:
    Reader(std::string_view bytes, const ReadLimits& limits)
        : begin_(reinterpret_cast<const uint8_t*>(bytes.data())), p_(begin_), end_(begin_ + bytes.size()),
          limits_(limits), slotBudget_(limits.baseSlots + limits.slotsPerInputByte * bytes.size()), ids_(bytes.size()) {
        graph_.data.reserve(bytes.size() / 2);
    }

    Graph run() {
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
            if (type == uint8_t(RecordType::MessageEnd)) break;
            if (type == uint8_t(RecordType::BinaryLibrary)) {
                readLibrary();
                continue;
            }
            Value v = readRecord(type, at, 0);
            if (!v.isNode()) fail(at, "record type " + std::to_string(type) + " cannot stand at the top level");
        }
        resolve();
        uint32_t root = ids_.find(rootId);
        if (root == IdTable::kNone) fail("root object " + std::to_string(rootId) + " is missing");
        graph_.root = root;
        return std::move(graph_);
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
        uint32_t v = uint32_t(p_[0]) | uint32_t(p_[1]) << 8 | uint32_t(p_[2]) << 16 | uint32_t(p_[3]) << 24;
        p_ += 4;
        return int32_t(v);
    }
    int32_t count(const char* what) {
        int32_t n = i32();
        if (n < 0) fail(std::string("negative ") + what + " " + std::to_string(n));
        return n;
    }
    uint64_t fixed(int size) {
        need(size_t(size));
        uint64_t v = 0;
        for (int i = 0; i < size; ++i) v |= uint64_t(p_[i]) << (8 * i);
        p_ += size;
        return v;
    }

    // Length-prefixed UTF-8 text: appended to graph data; returns (offset, length).
    std::pair<uint32_t, uint32_t> lps() {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) fail("string length prefix is longer than five bytes");
            uint8_t b = u8();
            length |= uint32_t(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        if (length > uint32_t(std::numeric_limits<int32_t>::max())) fail("string length out of range");
        need(length);
        uint32_t at = uint32_t(graph_.data.size());
        graph_.data.append(reinterpret_cast<const char*>(p_), length);
        p_ += length;
        return {at, length};
    }
    std::string lpsString() {
        auto [at, length] = lps();
        std::string s = graph_.data.substr(at, length);
        graph_.data.resize(at);
        return s;
    }

    void takeSlots(size_t n) {
        if (n > slotBudget_) fail("stream declares more members or elements (" + std::to_string(n) + ") than its size allows");
        slotBudget_ -= n;
    }

    uint32_t addNode(Node n, int32_t id, size_t at) {
        n.id = id;
        uint32_t index = uint32_t(graph_.nodes.size());
        if (!ids_.insert(id, index)) fail(at, "object id " + std::to_string(id) + " is used twice");
        graph_.nodes.push_back(n);
        return index;
    }

    void readLibrary() {
        size_t at = offset();
        int32_t id = i32();
        std::string name = lpsString();
        if (!libraries_.emplace(id, std::move(name)).second) fail(at, "library id " + std::to_string(id) + " is used twice");
    }

    PrimitiveType primitiveCode() {
        uint8_t code = u8();
        if (!isValidPrimitive(code)) fail("invalid primitive type " + std::to_string(code));
        return PrimitiveType(code);
    }

    Value readPrimitive(PrimitiveType type) {
        if (type == PrimitiveType::Char) return Value::raw(type, utf8Char());
        if (type == PrimitiveType::Decimal) {
            auto [at, length] = lps();
            Node n;
            n.kind = NodeKind::String;
            n.first = at;
            n.count = length;
            graph_.nodes.push_back(n);
            Value v = Value::raw(type, 0);
            v.node = uint32_t(graph_.nodes.size() - 1);
            return v;
        }
        return Value::raw(type, fixed(primitiveSize(type)));
    }

    uint32_t utf8Char() {
        uint8_t b = u8();
        int extra = b < 0x80 ? 0 : (b & 0xe0) == 0xc0 ? 1 : (b & 0xf0) == 0xe0 ? 2 : (b & 0xf8) == 0xf0 ? 3 : -1;
        if (extra < 0) fail("invalid UTF-8 in a Char value");
        uint32_t cp = extra == 0 ? b : b & (0x3f >> extra);
        for (int i = 0; i < extra; ++i) {
            uint8_t c = u8();
            if ((c & 0xc0) != 0x80) fail("invalid UTF-8 in a Char value");
            cp = cp << 6 | (c & 0x3f);
        }
        return cp;
    }

    MemberType readAdditional(BinaryType type) {
        MemberType mt;
        mt.binaryType = type;
        switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: mt.primitive = primitiveCode(); break;
        case BinaryType::SystemClass: mt.className = lpsString(); break;
        case BinaryType::Class: {
            mt.className = lpsString();
            size_t at = offset();
            mt.library = libraryName(i32(), at);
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
        if (found == libraries_.end()) fail(at, "library id " + std::to_string(id) + " is not defined");
        return found->second;
    }

    // Reads the rest of a record whose type byte was already read, in a member or element position.
    Value readRecord(uint8_t type, size_t at, int depth) {
        // A library may precede the record that first needs it, even in a member position.
        while (type == uint8_t(RecordType::BinaryLibrary)) {
            readLibrary();
            at = offset();
            type = u8();
        }
        if (depth > limits_.maxDepth) fail(at, "records nest deeper than " + std::to_string(limits_.maxDepth));
        switch (RecordType(type)) {
        case RecordType::ClassWithId: {
            int32_t id = i32();
            size_t metaAt = offset();
            int32_t metadataId = i32();
            uint32_t meta = ids_.find(metadataId);
            if (meta == IdTable::kNone || graph_.nodes[meta].kind != NodeKind::Object)
                fail(metaAt, "class-with-id refers to unknown class metadata " + std::to_string(metadataId));
            return Value::ofNode(readMembers(graph_.nodes[meta].info, id, at, depth));
        }
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: {
            RecordType rt = RecordType(type);
            bool system = rt == RecordType::SystemClassWithMembers || rt == RecordType::SystemClassWithMembersAndTypes;
            bool typed = rt == RecordType::SystemClassWithMembersAndTypes || rt == RecordType::ClassWithMembersAndTypes;
            int32_t id = i32();
            ClassInfo info;
            info.name = lpsString();
            int32_t members = count("member count");
            if (size_t(members) > remaining()) fail("member count " + std::to_string(members) + " exceeds the stream");
            info.memberNames.reserve(size_t(members));
            for (int32_t i = 0; i < members; ++i) info.memberNames.push_back(lpsString());
            info.typed = typed;
            if (typed) {
                std::vector<BinaryType> kinds(static_cast<size_t>(members), BinaryType::Primitive);
                for (auto& k : kinds) k = binaryTypeCode();
                info.memberTypes.reserve(size_t(members));
                for (auto k : kinds) info.memberTypes.push_back(readAdditional(k));
            }
            if (!system) {
                size_t libAt = offset();
                info.library = libraryName(i32(), libAt);
            }
            graph_.classes.push_back(std::move(info));
            return Value::ofNode(readMembers(uint32_t(graph_.classes.size() - 1), id, at, depth));
        }
        case RecordType::BinaryObjectString: {
            int32_t id = i32();
            auto [first, length] = lps();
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
            PrimitiveType pt = primitiveCode();
            return readPrimitive(pt);
        }
        case RecordType::MemberReference: {
            Value v;
            v.kind = Value::Kind::Reference;
            v.bits = uint32_t(i32());
            return v;
        }
        case RecordType::ObjectNull: return Value::null();
        default: fail(at, "unexpected record type " + std::to_string(type));
        }
    }

    uint32_t readMembers(uint32_t classIndex, int32_t id, size_t at, int depth) {
        size_t members = graph_.classes[classIndex].memberNames.size();
        takeSlots(members);
        Node n;
        n.kind = NodeKind::Object;
        n.valueType = depth > 0;
        n.info = classIndex;
        n.first = uint32_t(graph_.values.size());
        n.count = uint32_t(members);
        graph_.values.resize(graph_.values.size() + members);
        uint32_t index = addNode(n, id, at);
        for (size_t i = 0; i < members; ++i) {
            // The class vector may grow while members are read, so look the type up each time.
            const ClassInfo& info = graph_.classes[classIndex];
            Value v;
            if (info.typed && info.memberTypes[i].binaryType == BinaryType::Primitive) {
                v = readPrimitive(info.memberTypes[i].primitive);
            } else {
                size_t valueAt = offset();
                uint8_t type = u8();
                if (type == uint8_t(RecordType::ObjectNullMultiple) || type == uint8_t(RecordType::ObjectNullMultiple256))
                    fail(valueAt, "a run of nulls stands in a member position");
                v = readRecord(type, valueAt, depth + 1);
            }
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
        const uint8_t* start = p_;
        if (int size = primitiveSize(type); size > 0) {
            if (uint64_t(length) * uint64_t(size) > remaining()) fail("array of " + std::to_string(length) + " elements exceeds the stream");
            p_ += size_t(length) * size_t(size);
        } else {
            if (size_t(length) > remaining()) fail("array of " + std::to_string(length) + " elements exceeds the stream");
            size_t dataMark = graph_.data.size();
            size_t nodeMark = graph_.nodes.size();
            for (int32_t i = 0; i < length; ++i) readPrimitive(type); // validates Char and Decimal elements
            graph_.data.resize(dataMark);
            graph_.nodes.resize(nodeMark);
        }
        n.first = uint32_t(graph_.data.size());
        n.bytes = uint32_t(p_ - start);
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
            total *= uint64_t(length);
            if (total > uint64_t(std::numeric_limits<int32_t>::max())) fail("array has more than 2^31 elements");
        }
        if (kind >= uint8_t(BinaryArrayType::SingleOffset))
            for (int32_t i = 0; i < rank; ++i) info.lowerBounds.push_back(i32());
        info.element = readAdditional(binaryTypeCode());
        return readElements(std::move(info), size_t(total), id, at, depth);
    }

    uint32_t readElements(ArrayInfo info, size_t total, int32_t id, size_t at, int depth) {
        takeSlots(total);
        bool primitive = info.element.binaryType == BinaryType::Primitive;
        PrimitiveType pt = info.element.primitive;
        graph_.arrays.push_back(std::move(info));
        Node n;
        n.kind = NodeKind::Array;
        n.info = uint32_t(graph_.arrays.size() - 1);
        n.first = uint32_t(graph_.values.size());
        n.count = uint32_t(total);
        graph_.values.resize(graph_.values.size() + total);
        uint32_t index = addNode(n, id, at);
        for (size_t i = 0; i < total;) {
            if (primitive) {
                graph_.values[n.first + i++] = readPrimitive(pt);
                continue;
            }
            size_t itemAt = offset();
            uint8_t type = u8();
            size_t nulls = 0;
            if (type == uint8_t(RecordType::ObjectNullMultiple256)) nulls = u8();
            else if (type == uint8_t(RecordType::ObjectNullMultiple)) nulls = size_t(count("null count"));
            else {
                graph_.values[n.first + i++] = readRecord(type, itemAt, depth + 1);
                continue;
            }
            if (nulls > total - i) fail(itemAt, "run of " + std::to_string(nulls) + " nulls passes the end of its array");
            i += nulls;
        }
        return index;
    }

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
    size_t slotBudget_;
    Graph graph_;
    IdTable ids_;
    std::unordered_map<int32_t, std::string> libraries_;
};

} // namespace

Graph read(std::string_view bytes, const ReadLimits& limits) { return Reader(bytes, limits).run(); }

std::optional<Graph> tryRead(std::string_view bytes, std::string* error, const ReadLimits& limits) {
    try {
        return read(bytes, limits);
    } catch (const FormatError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

} // namespace wd::nrbf
