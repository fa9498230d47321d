#pragma once

// One sample of a replay curve: record time in seconds and the property's value.
struct ReplayKey {
    float Time = 0;
    float Value = 0;
    bool operator==(const ReplayKey&) const = default;
};
