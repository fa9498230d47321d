#pragma once
#include <string_view>

#include "replay/ReplayEvent.h"

// A component that can perform the calls a replay recorded on its object (an explosion's flash, a
// blood burst, a sound). True when it knows the method.
class IReplayCallTarget {
public:
    virtual ~IReplayCallTarget() = default;
    virtual bool PlayReplayCall(std::string_view methodName, const ReplayParameter& parameter) = 0;
};
