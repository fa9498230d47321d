#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/SharedString.h"
#include "platform/nrbf/NrbfTypes.h"

namespace wd::nrbf {

// The declared type of a class member or of array elements.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None; // Primitive and PrimitiveArray
    std::string className;                         // SystemClass and Class
    std::string library;                           // Class: the library's full name

    static MemberType ofPrimitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
    static MemberType ofString() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static MemberType ofObject() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
    static MemberType ofSystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}};
    }
    static MemberType ofClass(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
    }
    static MemberType ofPrimitiveArray(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, {}}; }
    static MemberType ofStringArray() { return {BinaryType::StringArray, PrimitiveType::None, {}, {}}; }
    static MemberType ofObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::None, {}, {}}; }
};

// A class as a stream describes it. `library` is empty for the core library's classes.
struct ClassInfo {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    // One per member. A stream may leave them out (`typed` false): its primitive members are then
    // stored raw, as the class's known layout says (Primitive here), and the others as records
    // (Object here).
    std::vector<MemberType> memberTypes;
    bool typed = true;

    // Position of a member, or -1.
    int memberIndex(std::string_view member) const;
};

// Shape of an array node other than a primitive array.
struct ArrayInfo {
    RecordType form = RecordType::BinaryArray; // ArraySingleObject, ArraySingleString or BinaryArray
    BinaryArrayType arrayType = BinaryArrayType::Single;
    MemberType element;               // element type of a BinaryArray
    std::vector<int32_t> lengths;     // one per rank
    std::vector<int32_t> lowerBounds; // the offset array types only
};

enum class NodeKind : uint8_t { Object, String, PrimitiveArray, Array };

// One member or array element: null, a primitive value, or a node of the graph.
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Node, Reference };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    uint32_t node = 0; // Node; Decimal primitives keep their text in a String node
    uint64_t bits = 0; // primitive value (integers zero-extended, floats as their bits, Char as a code point)

    static Value null() { return {}; }
    static Value ofNode(uint32_t node) { return {Kind::Node, PrimitiveType::None, node, 0}; }
    static Value raw(PrimitiveType type, uint64_t bits) { return {Kind::Primitive, type, 0, bits}; }
    static Value ofBool(bool b) { return raw(PrimitiveType::Boolean, b ? 1 : 0); }
    static Value ofInt32(int32_t v) { return raw(PrimitiveType::Int32, uint32_t(v)); }
    static Value ofInt64(int64_t v) { return raw(PrimitiveType::Int64, uint64_t(v)); }
    static Value ofSingle(float f) {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        return raw(PrimitiveType::Single, b);
    }
    static Value ofDouble(double d) {
        uint64_t b;
        std::memcpy(&b, &d, 8);
        return raw(PrimitiveType::Double, b);
    }
    static Value ofDateTime(uint64_t rawDateTime) { return raw(PrimitiveType::DateTime, rawDateTime); }

    bool isNull() const { return kind == Kind::Null; }
    bool isNode() const { return kind == Kind::Node; }
    bool isPrimitive(PrimitiveType type) const { return kind == Kind::Primitive && primitive == type; }
    int32_t asInt32() const { return int32_t(uint32_t(bits)); }
    int64_t asInt64() const { return int64_t(bits); }
    float asSingle() const {
        uint32_t b = uint32_t(bits);
        float f;
        std::memcpy(&f, &b, 4);
        return f;
    }
    double asDouble() const {
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
};

struct Node {
    NodeKind kind = NodeKind::Object;
    bool valueType = false; // Object: a struct, written inline wherever it is used
    int32_t id = 0;         // its id in the stream it was read from
    uint32_t info = 0;      // Object: class index; Array: array info index; PrimitiveArray: PrimitiveType
    uint32_t first = 0;     // Object, Array: first value; String, PrimitiveArray: offset in `data`
    uint32_t count = 0;     // stored members or elements, string bytes or primitive array elements
    uint32_t bytes = 0;     // PrimitiveArray: byte length in `data`; Array: its length (elements past
                            // `count` are null and take no room)
};

// The members of an object or the elements of an array. Trailing nulls of an array are not stored,
// so a run of a billion nulls costs nothing; they read as null here.
class ValueList {
public:
    ValueList() = default;
    ValueList(const Value* stored, size_t storedCount, size_t length)
        : stored_(stored), storedCount_(storedCount < length ? storedCount : length), length_(length) {}

    size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    const Value& operator[](size_t i) const { return i < storedCount_ ? stored_[i] : nullValue(); }
    // The first `n` (at most all) values.
    ValueList first(size_t n) const { return {stored_, storedCount_, n < length_ ? n : length_}; }
    std::span<const Value> stored() const { return {stored_, storedCount_}; }

    class iterator {
    public:
        using value_type = Value;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(const ValueList* list, size_t at) : list_(list), at_(at) {}
        const Value& operator*() const { return (*list_)[at_]; }
        const Value* operator->() const { return &(*list_)[at_]; }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++at_;
            return old;
        }
        bool operator==(const iterator& o) const { return at_ == o.at_; }

    private:
        const ValueList* list_ = nullptr;
        size_t at_ = 0;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, length_}; }

    static const Value& nullValue() {
        static const Value null;
        return null;
    }

private:
    const Value* stored_ = nullptr;
    size_t storedCount_ = 0;
    size_t length_ = 0;
};

// An object graph: read from a stream, or built to be written. Nodes refer to each other through
// values; a reference may point anywhere, cycles included.
class Graph {
public:
    uint32_t root = 0;
    std::vector<Node> nodes;
    std::vector<Value> values;
    std::vector<ClassInfo> classes;
    std::vector<ArrayInfo> arrays;
    std::string data; // bytes of strings and primitive arrays

    const Node& node(uint32_t index) const { return nodes[index]; }
    std::string_view text(uint32_t stringNode) const {
        const Node& n = nodes[stringNode];
        return std::string_view(data).substr(n.first, n.count);
    }
    ValueList items(uint32_t index) const {
        const Node& n = nodes[index];
        return {values.data() + n.first, n.count, n.kind == NodeKind::Array ? n.bytes : n.count};
    }
    std::string_view primitiveBytes(uint32_t index) const {
        const Node& n = nodes[index];
        return std::string_view(data).substr(n.first, n.bytes);
    }
    const ClassInfo& classOf(uint32_t objectNode) const { return classes[nodes[objectNode].info]; }
    const ArrayInfo& arrayOf(uint32_t arrayNode) const { return arrays[nodes[arrayNode].info]; }

    // Empties the graph, keeping its buffers for the next one.
    void clear() {
        root = 0;
        nodes.clear();
        values.clear();
        classes.clear();
        arrays.clear();
        data.clear();
    }
    // Bytes held by the graph's buffers.
    size_t capacityBytes() const {
        return nodes.capacity() * sizeof(Node) + values.capacity() * sizeof(Value) + data.capacity() +
               classes.capacity() * sizeof(ClassInfo) + arrays.capacity() * sizeof(ArrayInfo);
    }
};

// Builds a graph to be written. Equal strings made with `string` are one node, so they are written
// once and referred to afterwards; `uniqueString` makes a string of its own.
class GraphBuilder {
public:
    uint32_t addClass(ClassInfo info);
    uint32_t string(std::string_view text);
    uint32_t uniqueString(std::string_view text);
    // An object of a class with all members null; set them with `set`.
    uint32_t object(uint32_t classIndex, bool valueType = false);
    void set(uint32_t objectOrArray, uint32_t slot, Value value) {
        graph_.values[graph_.nodes[objectOrArray].first + slot] = value;
    }
    uint32_t primitiveArray(PrimitiveType type, const void* bytes, uint32_t count);
    // A single-dimension array of `count` null elements.
    uint32_t array(RecordType form, MemberType element, uint32_t count);
    // An array of the given shape and `length` elements, room for the first `stored` (the rest null).
    uint32_t arrayLike(ArrayInfo info, uint32_t length, uint32_t stored);
    // A primitive array from its stored bytes (Char and Decimal elements have no fixed size).
    uint32_t rawPrimitiveArray(PrimitiveType type, std::string_view bytes, uint32_t count);
    Value text(std::string_view s) { return Value::ofNode(string(s)); }
    // A shared text is looked up by its buffer: a million handles to one text cost one lookup each.
    Value sharedText(const wd::SharedString& s) {
        if (s.isNull()) return Value::null();
        auto [at, fresh] = shared_.try_emplace(&s.str(), 0);
        if (fresh) {
            at->second = string(s.view());
            keepAlive_.push_back(s); // the buffer, and so the key, outlives the builder's use
        }
        return Value::ofNode(at->second);
    }

    Graph& graph() { return graph_; }
    Graph finish(uint32_t root);
    // Sets the root and leaves the graph in the builder, whose buffers `reset` then reuses.
    const Graph& finishInPlace(uint32_t root) {
        graph_.root = root;
        return graph_;
    }
    void reset() {
        graph_.clear();
        interned_.clear();
        shared_.clear();
        keepAlive_.clear();
    }

private:
    // Looked up by view, so finding a text already added copies nothing.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    Graph graph_;
    std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> interned_;
    std::unordered_map<const std::string*, uint32_t> shared_;
    std::vector<wd::SharedString> keepAlive_;
};

} // namespace wd::nrbf
