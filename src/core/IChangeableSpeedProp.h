#pragma once

// A hazard whose speed the level editor sets (saws, fans, the newer piston).
class IChangeableSpeedProp {
public:
    virtual ~IChangeableSpeedProp() = default;
    virtual void SetSpeed(float speed) = 0;
    virtual float GetSpeed() const = 0;
};
