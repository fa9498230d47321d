/*
 * Turns an object graph into one binary stream held in a string. A short-lived Writer takes the
 * graph, the caller's reusable buffers and the output string, writes the header, then works
 * through a queue that starts with the root. Writing a record hands out ids to the nodes it refers
 * to and queues those seen for the first time, so the stream is breadth first and most references
 * point forward. Strings and structs are the exception and go inline where they are used. Nulls in
 * arrays are only counted at first, so the count must be flushed before other bytes follow.
 */
#include "platform/nrbf/NrbfWriter.h"

#include <bit>
#include <cstring>
#include <unordered_map>

#include "platform/nrbf/NrbfReader.h"

namespace wd::nrbf {
namespace {

// An upper bound of a graph's stream size: room reserved once, of which only what is written is
// ever touched.
size_t sizeBound(const Graph& g) {
    // Ten bytes per value covers a typed 8-byte primitive: record kind, type code and 8 bytes. The
    // figure only sizes the reservation; the string still grows if more is written.
    size_t bound = 1024 + g.data.size() + 10 * g.values.size() + 32 * g.nodes.size();
    for (const auto& c : g.classes) {
        bound += 16 + c.name.size() + c.library.size();
        for (const auto& m : c.memberNames) bound += 6 + m.size();
        for (const auto& t : c.memberTypes) bound += 6 + t.className.size();
    }
    for (const auto& a : g.arrays) bound += 32 + 8 * (a.lengths.size() + a.lowerBounds.size()) + a.element.className.size();
    return bound;
}

} // namespace

// Working storage that outlives a single write, so its capacity is reused. Its contents mean
// nothing between writes, because the Writer constructor resets them all.
struct StreamWriter::Buffers {
    // Indexed by node; 0 means no id yet, which works because ids start at 1.
    std::vector<int32_t> nodeIds;
    // Indexed by class: the id of the object whose record carried the class description. Valid
    // only where classWritten is true.
    std::vector<int32_t> classIds;
    std::vector<bool> classWritten;
    std::unordered_map<std::string, int32_t> libraries;
    std::vector<uint32_t> queue; // records still to write, in order; `next` is the first
};

namespace {

class Writer {
public:
    Writer(const Graph& graph, StreamWriter::Buffers& buffers, std::string& out)
        : g_(graph), out_(out), nodeIds_(buffers.nodeIds), classIds_(buffers.classIds), classWritten_(buffers.classWritten),
          libraries_(buffers.libraries), queue_(buffers.queue) {
        // assign and clear drop the last graph's state but normally keep the memory. This also
        // makes the buffers usable again after a write that threw halfway.
        nodeIds_.assign(graph.nodes.size(), 0);
        classIds_.assign(graph.classes.size(), 0);
        classWritten_.assign(graph.classes.size(), false);
        libraries_.clear();
        queue_.clear();
        out_.clear();
        out_.reserve(sizeBound(graph));
    }

    void run() {
        // An empty graph ends here too, since no index is below a size of 0.
        if (g_.root >= g_.nodes.size()) throw FormatError("graph has no root");
        bool isNew = false;
        // The header names the root's id, so the root is looked up before anything else and gets
        // id 1.
        int32_t rootId = getId(g_.root, isNew);
        u8(uint8_t(RecordType::SerializedStreamHeader));
        i32(rootId);
        i32(-1);
        i32(1);
        i32(0);
        queue_.push_back(g_.root);
        // Writing a node can append to the queue, so the loop goes by index and rereads the size;
        // iterators would not survive a reallocation.
        for (size_t next = 0; next < queue_.size(); ++next) {
            uint32_t node = queue_[next];
            // A library gets a record of its own, which has to come before the node's record that
            // mentions its id.
            libraryId(libraryOf(node));
            writeNode(node, nodeIds_[node]);
        }
        flushNulls();
        u8(uint8_t(RecordType::MessageEnd));
    }

private:
    // Ids as the reference formatter hands them out: one counter for objects, libraries and inline
    // structs; looking up an object that already has an id still uses up a number, unless it is
    // the object looked up last.
    int32_t getId(uint32_t node, bool& isNew) {
        isNew = false;
        if (node == previous_) return previousId_;
        // The number is taken before it is known to be needed. With the counter at 3, looking up
        // the root again returns 1 but uses up 3, so the next new node gets 4. Repeating the same
        // lookup at once returns above and costs nothing.
        int32_t candidate = currentId_++;
        int32_t& id = nodeIds_[node];
        if (id == 0) {
            id = candidate;
            isNew = true;
        }
        previous_ = node;
        previousId_ = id;
        return id;
    }
    // With the counter at 5 this gives -5 and leaves 6. It does not touch previous_, and the id is
    // not stored in nodeIds_, so nothing can refer back to the struct by node.
    int32_t inlineId() { return -(currentId_++); }

    // Returns the id of a library, writing its record on first use. Call it before starting a
    // record that needs the id, or the library record lands inside that one. An empty name stands
    // for the core classes and gives 0 without output.
    int32_t libraryId(const std::string& library) {
        if (library.empty()) return 0;
        // Classes and member types each hold their own copy of a library's name: remember the
        // few copies by address, so most lookups compare no text.
        for (const auto& [address, id] : libraryCopies_)
            if (address == &library) return id;
        auto found = libraries_.find(library);
        if (found != libraries_.end()) {
            // The cap keeps the linear scan above short. Copies beyond it are still found through
            // the map.
            if (libraryCopies_.size() < 64) libraryCopies_.emplace_back(&library, found->second);
            return found->second;
        }
        int32_t id = currentId_++;
        // Without this reset, a node looked up just before and just after a new library would not
        // use up a number, and later ids would shift by one.
        previous_ = kNoNode; // the formatter looks up a fresh string here
        previousId_ = 0;
        libraries_.emplace(library, id);
        flushNulls();
        u8(uint8_t(RecordType::BinaryLibrary));
        i32(id);
        lps(library);
        return id;
    }

    // Returns a reference into the graph, or to noLibrary_, and never a temporary, because
    // libraryId remembers the address it is given.
    const std::string& libraryOf(uint32_t node) const {
        const Node& n = g_.nodes[node];
        if (n.kind == NodeKind::Object) return g_.classes[n.info].library;
        if (n.kind == NodeKind::Array) {
            const MemberType& e = g_.arrays[n.info].element;
            if (e.binaryType == BinaryType::Class) return e.library;
        }
        return noLibrary_;
    }

    // The meaning of Node::info depends on the kind: an index into classes for an object, into
    // arrays for an array, and the primitive type code itself for a primitive array.
    void writeNode(uint32_t node, int32_t id) {
        const Node& n = g_.nodes[node];
        switch (n.kind) {
        case NodeKind::Object: writeObject(node, id); break;
        case NodeKind::String:
            flushNulls();
            u8(uint8_t(RecordType::BinaryObjectString));
            i32(id);
            lps(g_.text(node));
            break;
        case NodeKind::PrimitiveArray:
            flushNulls();
            u8(uint8_t(RecordType::ArraySinglePrimitive));
            i32(id);
            i32(int32_t(n.count));
            u8(uint8_t(n.info));
            out_.append(g_.primitiveBytes(node));
            // The elements are copied as one block, just as the graph holds them, with no
            // conversion per element.
            break;
        case NodeKind::Array: writeArray(node, id); break;
        }
    }

    void writeObject(uint32_t node, int32_t id) {
        const Node& n = g_.nodes[node];
        const ClassInfo& cls = g_.classes[n.info];
        if (cls.memberTypes.size() != cls.memberNames.size())
            throw FormatError("class " + cls.name + " has no member types to write");
        auto members = g_.items(node);
        // Libraries of the members' classes are announced before the object that holds them.
        for (size_t i = 0; i < members.size(); ++i) {
            const MemberType& mt = cls.memberTypes[i];
            if (mt.binaryType == BinaryType::Primitive || mt.binaryType == BinaryType::String) continue;
            // An actual value may be a struct written inline, whose record names its own library.
            // Without a node, the declared class's library is the one the member types will
            // mention.
            if (members[i].isNode()) libraryId(libraryOf(members[i].node));
            else if (mt.binaryType == BinaryType::Class) libraryId(mt.library);
        }
        flushNulls();
        if (classWritten_[n.info]) {
            u8(uint8_t(RecordType::ClassWithId));
            i32(id);
            i32(classIds_[n.info]);
        } else {
            // Marked before the members are written, since a struct inlined among them may be of
            // the same class and must then refer back to this description.
            classWritten_[n.info] = true;
            // For an inline struct this id is negative, and later records refer to it as such: if
            // the first instance is -4, the next one writes ClassWithId, its own id, then -4.
            classIds_[n.info] = id;
            bool system = cls.library.empty();
            // A class read without member types is written without them again: its primitive
            // members stay raw (Primitive), the others stay records.
            if (cls.typed)
                u8(uint8_t(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes));
            else u8(uint8_t(system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers));
            i32(id);
            lps(cls.name);
            i32(int32_t(cls.memberNames.size()));
            for (auto& name : cls.memberNames) lps(name);
            if (cls.typed) {
                // All type kinds come first, then the extra details in the same member order.
                // Kinds without details, such as String, add nothing to the second pass.
                for (auto& mt : cls.memberTypes) u8(uint8_t(mt.binaryType));
                for (auto& mt : cls.memberTypes) additional(mt);
            }
            // For a queued object, run has already announced this library, so the call only looks
            // up the id.
            if (!system) i32(libraryId(cls.library));
        }
        for (size_t i = 0; i < members.size(); ++i) writeMember(cls, i, members[i]);
    }

    void additional(const MemberType& mt) {
        switch (mt.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: u8(uint8_t(mt.primitive)); break;
        case BinaryType::SystemClass: lps(mt.className); break;
        case BinaryType::Class:
            lps(mt.className);
            i32(libraryId(mt.library));
            break;
        default: break;
        }
    }

    [[noreturn]] void mismatch(const ClassInfo& cls, size_t member, const char* what) {
        throw FormatError("member " + cls.name + "." + cls.memberNames[member] + ": " + what);
    }

    void writeMember(const ClassInfo& cls, size_t i, const Value& v) {
        const MemberType& mt = cls.memberTypes[i];
        if (mt.binaryType == BinaryType::Primitive) {
            // A raw primitive carries no type code, so a reader takes its width from the
            // declaration. An Int64 in an Int32 member would push everything after it 4 bytes out
            // of place.
            if (!v.isPrimitive(mt.primitive)) mismatch(cls, i, "needs a primitive of its declared type");
            primitive(v);
            return;
        }
        // Nulls among members get one record each; only array elements are gathered into runs.
        if (v.isNull()) {
            flushNulls();
            u8(uint8_t(RecordType::ObjectNull));
            return;
        }
        if (v.kind == Value::Kind::Primitive) {
            if (mt.binaryType != BinaryType::Object) mismatch(cls, i, "holds a primitive but is not declared as an object");
            primitiveTyped(v);
            return;
        }
        if (v.kind != Value::Kind::Node || v.node >= g_.nodes.size()) mismatch(cls, i, "holds an unresolved value");
        const Node& target = g_.nodes[v.node];
        if (target.kind == NodeKind::String) {
            writeString(v.node);
            return;
        }
        // A struct sits inline in a member of its own type, or in any member of an untyped class.
        if (target.kind == NodeKind::Object && target.valueType && (mt.binaryType != BinaryType::Object || !cls.typed)) {
            writeInline(v.node);
            return;
        }
        // Class objects and arrays, as well as structs in a plain object member, get a reference
        // here and their own record later from the queue.
        reference(v.node);
    }

    // A struct is written where it is used; a struct that contains itself has no end.
    void writeInline(uint32_t node) {
        // Level 64 still passes and level 65 throws. The counter is not restored on a throw,
        // because the Writer is discarded with it.
        if (++inlineDepth_ > 64) throw FormatError("structs nest deeper than 64");
        // A struct node used in two places is written out twice, each time under a fresh id.
        writeObject(node, inlineId());
        --inlineDepth_;
    }

    void writeArray(uint32_t node, int32_t id) {
        const Node& n = g_.nodes[node];
        const ArrayInfo& info = g_.arrays[n.info];
        // The element type further down needs this id in the middle of the record, so it has to be
        // known before the first byte.
        if (info.element.binaryType == BinaryType::Class) libraryId(info.element.library);
        flushNulls();
        switch (info.form) {
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            u8(uint8_t(info.form));
            i32(id);
            i32(int32_t(n.bytes)); // the whole length: the unstored tail of nulls belongs to it
            break;
        case RecordType::BinaryArray:
            u8(uint8_t(RecordType::BinaryArray));
            i32(id);
            u8(uint8_t(info.arrayType));
            // The number of dimensions, then every length, then every lower bound. The bounds are
            // written as they stand, without a count, so lowerBounds must be empty for array types
            // without offsets and hold one entry per dimension for the others.
            i32(int32_t(info.lengths.size()));
            for (int32_t length : info.lengths) i32(length);
            for (int32_t bound : info.lowerBounds) i32(bound);
            u8(uint8_t(info.element.binaryType));
            additional(info.element);
            break;
        default: throw FormatError("invalid array form");
        }
        ValueList items = g_.items(node);
        for (const Value& v : items.stored()) writeElement(info.element, v);
        // With length 10 and 4 stored values of which the last is null, 1 + 6 = 7 nulls go out as
        // a single run. The flush closes the run inside this array, so it cannot merge with what
        // follows.
        pendingNulls_ += items.size() - items.stored().size(); // the unstored tail of nulls
        flushNulls();
    }

    void writeElement(const MemberType& et, const Value& v) {
        if (v.isNull()) {
            ++pendingNulls_;
            return;
        }
        // Elements are placed by position alone, so the nulls before this one must be written
        // first.
        flushNulls();
        if (v.kind == Value::Kind::Primitive) {
            if (et.binaryType == BinaryType::Primitive) primitive(v);
            else primitiveTyped(v);
            return;
        }
        if (v.kind != Value::Kind::Node || v.node >= g_.nodes.size()) throw FormatError("array holds an unresolved value");
        const Node& target = g_.nodes[v.node];
        if (target.kind == NodeKind::String) writeString(v.node);
        else if (target.kind == NodeKind::Object && target.valueType && et.binaryType != BinaryType::Object) writeInline(v.node);
        else reference(v.node);
    }

    // The text goes out at its first use and later uses refer to its id. A string reached this way
    // is not queued; only a string that is the root gets its record from writeNode.
    void writeString(uint32_t node) {
        bool isNew = false;
        int32_t id = getId(node, isNew);
        if (isNew) {
            u8(uint8_t(RecordType::BinaryObjectString));
            i32(id);
            lps(g_.text(node));
        } else {
            u8(uint8_t(RecordType::MemberReference));
            i32(id);
        }
    }

    void reference(uint32_t node) {
        bool isNew = false;
        int32_t id = getId(node, isNew);
        // Queued at the first lookup only, so each node gets one record and cycles come to an end.
        // The id fixed here is the one run later passes to writeNode.
        if (isNew) queue_.push_back(node);
        u8(uint8_t(RecordType::MemberReference));
        i32(id);
    }

    // Picks the shortest record for the run: 1 null takes 1 byte, 2 to 255 take 2 bytes, and 256
    // or more take 5 because the count no longer fits in a byte.
    void flushNulls() {
        if (pendingNulls_ == 0) return;
        if (pendingNulls_ == 1) {
            u8(uint8_t(RecordType::ObjectNull));
        } else if (pendingNulls_ < 256) {
            u8(uint8_t(RecordType::ObjectNullMultiple256));
            u8(uint8_t(pendingNulls_));
        } else {
            u8(uint8_t(RecordType::ObjectNullMultiple));
            i32(int32_t(pendingNulls_));
        }
        pendingNulls_ = 0;
    }

    void primitiveTyped(const Value& v) {
        u8(uint8_t(RecordType::MemberPrimitiveTyped));
        u8(uint8_t(v.primitive));
        primitive(v);
    }

    void primitive(const Value& v) {
        switch (v.primitive) {
        case PrimitiveType::Char: utf8(uint32_t(v.bits)); break;
        case PrimitiveType::Decimal:
            // A decimal's digits live in a string node that the value points to, not in its bits.
            if (v.node >= g_.nodes.size() || g_.nodes[v.node].kind != NodeKind::String) throw FormatError("decimal without text");
            lps(g_.text(v.node));
            break;
        default: {
            int size = primitiveSize(v.primitive);
            if (size == 0) throw FormatError("invalid primitive value");
            char b[8];
            // Both branches put the lowest byte first, so the leading `size` bytes are the value
            // on any host. An Int16 with low bits 0xfffe becomes FE FF.
            if constexpr (std::endian::native == std::endian::little) std::memcpy(b, &v.bits, 8);
            else
                for (int i = 0; i < 8; ++i) b[i] = char(uint8_t(v.bits >> (8 * i)));
            out_.append(b, size_t(size));
        }
        }
    }

    void utf8(uint32_t cp) {
        // A lone surrogate has no UTF-8 form, so half of a surrogate pair cannot be written as a
        // Char.
        if (cp > 0xffff || (cp >= 0xd800 && cp <= 0xdfff))
            throw FormatError("Char value " + std::to_string(cp) + " is no UTF-16 unit");
        if (cp < 0x80) {
            out_.push_back(char(cp));
        } else if (cp < 0x800) {
            out_.push_back(char(0xc0 | cp >> 6));
            out_.push_back(char(0x80 | (cp & 0x3f)));
        } else if (cp < 0x10000) {
            // Shifts bind tighter than & and |, so no more brackets are needed. 0x20AC becomes E2
            // 82 AC.
            out_.push_back(char(0xe0 | cp >> 12));
            out_.push_back(char(0x80 | (cp >> 6 & 0x3f)));
            out_.push_back(char(0x80 | (cp & 0x3f)));
        } else {
            out_.push_back(char(0xf0 | cp >> 18));
            out_.push_back(char(0x80 | (cp >> 12 & 0x3f)));
            out_.push_back(char(0x80 | (cp >> 6 & 0x3f)));
            out_.push_back(char(0x80 | (cp & 0x3f)));
        }
    }

    void u8(uint8_t v) { out_.push_back(char(v)); }
    // Shifting makes the result little-endian whatever the host: 300 gives 2C 01 00 00.
    void i32(int32_t v) {
        uint32_t u = uint32_t(v);
        char b[4] = {char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
        out_.append(b, 4);
    }
    // Writes the length in bytes, not characters, then the text. The length goes in groups of 7
    // bits, lowest first, with the top bit set while more follow: 300 gives AC 02. The loop runs
    // at least once, so an empty text is a single 0 byte.
    void lps(std::string_view s) {
        // The offset in the error is the position in the output reached so far.
        checkUtf8(s, out_.size(), "a text to write");
        uint32_t length = uint32_t(s.size());
        do {
            uint8_t b = length & 0x7f;
            length >>= 7;
            if (length) b |= 0x80;
            out_.push_back(char(b));
        } while (length);
        out_.append(s);
    }

    static constexpr uint32_t kNoNode = 0xffffffffu;

    const Graph& g_;
    std::string& out_;
    std::vector<int32_t>& nodeIds_;
    std::vector<int32_t>& classIds_;
    std::vector<bool>& classWritten_;
    std::unordered_map<std::string, int32_t>& libraries_;
    std::vector<uint32_t>& queue_;
    int32_t currentId_ = 1;
    uint32_t previous_ = kNoNode;
    int32_t previousId_ = 0;
    size_t pendingNulls_ = 0;
    int inlineDepth_ = 0;
    // Kept here rather than in the shared buffers, since the addresses hold only for the graph of
    // this write.
    std::vector<std::pair<const std::string*, int32_t>> libraryCopies_;
    const std::string noLibrary_;
};

} // namespace

StreamWriter::StreamWriter() : buffers_(std::make_unique<Buffers>()) {}
StreamWriter::~StreamWriter() = default;

// Each call resets and fills the same buffers, so one StreamWriter must not run two writes at
// once. If the graph is refused, the exception leaves no partial result.
std::string StreamWriter::write(const Graph& graph) {
    std::string out;
    Writer(graph, *buffers_, out).run();
    return out;
}

// Sets up new buffers on every call; for many graphs in a row, a kept StreamWriter avoids that.
std::string write(const Graph& graph) { return StreamWriter().write(graph); }

} // namespace wd::nrbf
