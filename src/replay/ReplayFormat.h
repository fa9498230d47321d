#pragma once
#include <string>
#include <string_view>

#include "platform/nrbf/NrbfGraph.h"
#include "replay/Replay.h"

// The ".rpl" file: a Replay as one object-graph stream ("ReplaySystem.Models.*" classes of the
// game library). The scene's level is never stored: its member is written as null.
class ReplayFormat {
public:
    static wd::nrbf::Graph toGraph(const Replay& replay);
    static Replay fromGraph(const wd::nrbf::Graph& graph);

    static std::string write(const Replay& replay);
    static Replay read(std::string_view bytes);
};
