#pragma once
#include <string>
#include <string_view>

#include "common/DismountData.h"
#include "platform/nrbf/NrbfGraph.h"

// The ".add" file: a run summary as one object-graph stream of class "DismountData".
class DismountDataFormat {
public:
    static wd::nrbf::Graph toGraph(const DismountData& data);
    static DismountData fromGraph(const wd::nrbf::Graph& graph);

    static std::string write(const DismountData& data);
    static DismountData read(std::string_view bytes);
};
