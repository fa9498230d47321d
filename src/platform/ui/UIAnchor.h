#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace wd {

// Keeps its object at an edge or corner of the screen (plus an offset in UI units) whatever the
// screen's aspect: the HUD's corners, a bottom bar.
class UIAnchor : public Component {
public:
    enum class Side { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
    Side side = Side::Center;
    Vec2 offset{0, 0};

    // Moves the object now (the UI system does this each frame before touches and drawing).
    void apply();
    static const std::vector<UIAnchor*>& all();

    void onEnable() override;
    void onDisable() override;
};

} // namespace wd
