#pragma once

// The daily reward, provided by its menu screen: whether a reward waits to be claimed today.
class IDailyReward {
public:
    virtual ~IDailyReward() = default;
    virtual bool ClaimToday() = 0;
};
