#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/nrbf/NrbfGraph.h"

namespace wd::nrbf {

// Bounds that keep hostile input from costing more than a small multiple of its own size.
struct ReadLimits {
    int maxDepth = 64;                     // nested inline records
    size_t baseSlots = size_t(1) << 20;    // member and element slots allowed on top of...
    size_t slotsPerInputByte = 4;          // ...this many per byte of input
};

// Reads a whole stream (header to message end) into a graph. Accepts every arrangement the format
// allows: libraries anywhere, classes with or without member types, class-with-id records, inline
// or referenced strings, nulls and runs of nulls, every array record, forward and backward
// references in any order. Throws FormatError with the byte offset on malformed input.
Graph read(std::string_view bytes, const ReadLimits& limits = {});

// The same without exceptions: nothing and `error` on failure.
std::optional<Graph> tryRead(std::string_view bytes, std::string* error = nullptr, const ReadLimits& limits = {});

} // namespace wd::nrbf
