#pragma once

class UnlockMission;

// The panel that shows a level's unlock mission at the start of a run.
class IPanelMission {
public:
    virtual ~IPanelMission() = default;
    virtual void ShowMission(const UnlockMission& mission) = 0;
};
