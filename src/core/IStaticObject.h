#pragma once

// A hazard that the level starts, stops and resets with the run.
class IStaticObject {
public:
    virtual ~IStaticObject() = default;
    virtual void StopSimulate() = 0;
    virtual void StartSimulate() = 0;
    virtual void SavePosition() = 0;
    virtual void ResetObject() = 0;
};
