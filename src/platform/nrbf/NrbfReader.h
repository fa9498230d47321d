#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/nrbf/NrbfGraph.h"

namespace wd::nrbf {

// Bounds that keep hostile input from costing more than a small multiple of its own size. The
// reader counts what it keeps (nodes, value slots, bytes, class descriptions) and refuses a stream
// that would need more than `baseBytes + bytesPerInputByte × size`; real files need about 4 bytes
// per input byte.
struct ReadLimits {
    int maxDepth = 64; // nested inline records
    size_t baseBytes = size_t(32) << 20;
    size_t bytesPerInputByte = 7;
};

// What a stream leaves out when it is written with types only where needed: a class record
// without member types stores its primitive members raw, and only the class's definition tells
// which members those are and how wide. Members not listed are read as records; a class with no
// primitive members is added with none. The core library's generic list (`_size`, `_version`) is
// always known. A class record without member types of any other class is refused, naming it.
class KnownLayouts {
public:
    void add(std::string className, std::initializer_list<std::pair<std::string_view, PrimitiveType>> primitives);
    bool knows(std::string_view className) const;
    // The primitive type of a member stored raw, None when it is stored as a record.
    PrimitiveType primitiveOf(std::string_view className, std::string_view member) const;

private:
    std::unordered_map<std::string, std::vector<std::pair<std::string, PrimitiveType>>> classes_;
};

// Reads a whole stream (header to message end) into a graph. Accepts every arrangement the format
// allows: libraries anywhere, classes with or without member types, class-with-id records, inline
// or referenced strings, nulls and runs of nulls, every array record, forward and backward
// references in any order. Strings must be valid UTF-8. Throws FormatError with the byte offset on
// malformed input.
Graph read(std::string_view bytes, const ReadLimits& limits = {}, const KnownLayouts* layouts = nullptr);

// The same without exceptions: nothing and `error` on failure.
std::optional<Graph> tryRead(std::string_view bytes, std::string* error = nullptr, const ReadLimits& limits = {},
                             const KnownLayouts* layouts = nullptr);

// A reader that keeps its buffers from one stream to the next, so reading file after file of
// similar size touches no fresh memory. The graph it returns lives until the next read.
class StreamReader {
public:
    StreamReader();
    ~StreamReader();
    const Graph& read(std::string_view bytes, const ReadLimits& limits = {}, const KnownLayouts* layouts = nullptr);
    // Gives back buffers above `keepBytes` (after an unusually large stream).
    void trim(size_t keepBytes);

    struct Buffers;

private:
    std::unique_ptr<Buffers> buffers_;
};

// Fails with a FormatError naming the offset (`base` + position) unless `text` is valid UTF-8
// (no overlong forms, no surrogates, nothing above U+10FFFF).
void checkUtf8(std::string_view text, size_t base, const char* what);

} // namespace wd::nrbf
