#pragma once
#include <string_view>

#include "common/CustomVector.h"
#include "platform/nrbf/NrbfGraph.h"

// CustomVector2 and CustomVector3 in object graphs: game-library structs of 32-bit floats.
class CustomVectorFormat {
public:
    static constexpr const char* kVector2 = "CustomVector2";
    static constexpr const char* kVector3 = "CustomVector3";

    static uint32_t addClass2(wd::nrbf::GraphBuilder& b);
    static uint32_t addClass3(wd::nrbf::GraphBuilder& b);
    // `boxed` makes an object that stands alone (held by an object-typed member) instead of inline.
    static wd::nrbf::Value make(wd::nrbf::GraphBuilder& b, uint32_t cls, CustomVector2 v, bool boxed = false);
    static wd::nrbf::Value make(wd::nrbf::GraphBuilder& b, uint32_t cls, CustomVector3 v, bool boxed = false);

    static CustomVector2 read2(const wd::nrbf::Graph& g, const wd::nrbf::Value& v, std::string_view what);
    static CustomVector3 read3(const wd::nrbf::Graph& g, const wd::nrbf::Value& v, std::string_view what);
};
