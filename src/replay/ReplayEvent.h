#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "common/CustomVector.h"

// The argument of a recorded call: none, or one value of the kinds that files can carry.
using ReplayParameter = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, CustomVector2, CustomVector3>;

// A method call recorded at a moment of record time.
struct ReplayEvent {
    float Time = 0;
    std::string GameObjectPath;
    std::string MethodName;
    ReplayParameter MethodParameter;
    bool operator==(const ReplayEvent&) const = default;
};
