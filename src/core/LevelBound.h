#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Two corner markers of a level's extent.
class LevelBound : public wd::Component {
public:
    wd::Ref<wd::GameObject> point1, point2;

    wd::Vec2 GetCenter() const;
    wd::Vec2 GetSize() const;
};
