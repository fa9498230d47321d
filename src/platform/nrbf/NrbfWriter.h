#pragma once
#include <memory>
#include <string>

#include "platform/nrbf/NrbfGraph.h"

namespace wd::nrbf {

// Writes a graph as the format's reference formatter arranges it with default settings: the root
// first, then every referenced object in the order first referred to; structs inline; a string
// inline where first met and referenced afterwards; a class described once and reused by
// class-with-id records; runs of null elements collapsed; ids numbered as that formatter numbers
// them. Every class needs member types; a class marked untyped is written without them (its
// Primitive members raw). Texts must be valid UTF-8. Throws FormatError when a value does not fit
// its member.
std::string write(const Graph& graph);

// A writer that keeps its working tables from one graph to the next.
class StreamWriter {
public:
    StreamWriter();
    ~StreamWriter();
    std::string write(const Graph& graph);

    struct Buffers;

private:
    std::unique_ptr<Buffers> buffers_;
};

} // namespace wd::nrbf
