#pragma once

// The menu page a scene hands back to: the menu's screens sit above the core, so a run names the
// page here (the slot is filled by a keeper that outlives scenes) and the next menu opens it.
class IMenuReturn {
public:
    virtual ~IMenuReturn() = default;
    virtual void ReturnToMainMenu() = 0;
    virtual void ReturnToLevelList() = 0;
    virtual void ReturnToCustomLevels() = 0;
    virtual void ReturnToOnlineLevels() = 0;
};
