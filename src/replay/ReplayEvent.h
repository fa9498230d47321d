#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "common/CustomVector.h"
#include "platform/base/SharedString.h"
#include "platform/nrbf/NrbfGraph.h"

// Any other argument a file can carry: a primitive of another kind (Byte, Char, Decimal, DateTime,
// TimeSpan, ...), an array, an enum, an object of a game class. It is kept as it was read, in a
// graph of its own that the file's other such arguments share (an object two calls share stays
// one), so writing the replay again keeps it.
struct ReplayStoredValue {
    std::shared_ptr<const wd::nrbf::Graph> graph;
    wd::nrbf::Value value;
    bool operator==(const ReplayStoredValue& o) const;
};

// The argument of a recorded call: none, one of the kinds the game passes, or a stored value.
using ReplayParameter = std::variant<std::monostate, bool, int32_t, int64_t, float, double, wd::SharedString, CustomVector2,
                                     CustomVector3, ReplayStoredValue>;

// A method call recorded at a moment of record time.
struct ReplayEvent {
    float Time = 0;
    wd::SharedString GameObjectPath;
    wd::SharedString MethodName;
    ReplayParameter MethodParameter;
    bool operator==(const ReplayEvent&) const = default;
};
