#pragma once
#include <string>

#include "platform/nrbf/NrbfGraph.h"

namespace wd::nrbf {

// Writes a graph as the format's reference formatter arranges it with default settings: the root
// first, then every referenced object in the order first referred to; structs inline; a string
// inline where first met and referenced afterwards; a class described once and reused by
// class-with-id records; runs of null elements collapsed; ids numbered as that formatter numbers
// them. Every class needs member types. Throws FormatError when a value does not fit its member.
std::string write(const Graph& graph);

} // namespace wd::nrbf
