#pragma once
#include <string>

#include "common/DismountData.h"
#include "editor/EditorMap.h"
#include "replay/Replay.h"

// The line format that the reference tool (mono/NrbfReference.cs) reads and writes: exact floats
// (their bits), strings as "x" + UTF-8 hex or "-" for null.
namespace nrbftest {

std::string describe(const EditorMap& map);
std::string describe(const Replay& replay);
std::string describe(const DismountData& data);

} // namespace nrbftest
