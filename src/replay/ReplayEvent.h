#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "core/CustomVector.h"
#include "platform/base/SharedString.h"

// The argument of a recorded call: none, or one value of the kinds that files can carry.
using ReplayParameter = std::variant<std::monostate, bool, int32_t, int64_t, float, double, wd::SharedString, CustomVector2, CustomVector3>;

// A method call recorded at a moment of record time.
struct ReplayEvent {
    float Time = 0;
    wd::SharedString GameObjectPath;
    wd::SharedString MethodName;
    ReplayParameter MethodParameter;
    bool operator==(const ReplayEvent&) const = default;
};
