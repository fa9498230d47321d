#pragma once
#include <string>
#include <string_view>

#include "editor/EditorMap.h"
#include "platform/nrbf/NrbfGraph.h"

// The ".lvl" file: an EditorMap as one object-graph stream, with the class, member and library
// names that every copy of the game uses. Reading accepts any valid arrangement of the graph (class
// records with or without member types, null entries in the object list), ignores members it
// does not know and fails (nrbf::FormatError) on a missing one or on a root that is not an
// EditorMap. Reading and writing reuse this thread's buffers from one level to the next.
class EditorMapFormat {
public:
    static wd::nrbf::Graph toGraph(const EditorMap& map);
    static EditorMap fromGraph(const wd::nrbf::Graph& graph);

    static std::string write(const EditorMap& map);
    static EditorMap read(std::string_view bytes);
};
