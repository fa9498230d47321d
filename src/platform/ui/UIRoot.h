#pragma once
#include "platform/core/Component.h"
#include "platform/render/Affine2.h"

#include <string>
#include <vector>

namespace wd {

class GameObject;

// The top of a UI tree. UI units: the screen is `logicalHeight` units high whatever its pixel
// size (so layouts hold on any display), as wide as its aspect makes it; the origin is the
// screen's centre and y points up. A screen narrower than `minLogicalWidth` units at that height
// (4:3, 5:4, a tall window) is made taller instead, so panels anchored to its sides never run
// into the ones in the middle. Keep the root object at the origin, unrotated and unscaled.
class UIRoot : public Component {
public:
    float logicalHeight = 720.0f;
    float minLogicalWidth = 1100.0f;

    // A new object named `name` with a UIRoot.
    static UIRoot* create(const std::string& name = "UIRoot");
    static const std::vector<UIRoot*>& all();

    // Pixels per UI unit on a target of width × height pixels.
    float scale(int pixelWidth, int pixelHeight) const;
    Vec2 logicalSize(int pixelWidth, int pixelHeight) const;
    Vec2 logicalSize() const;
    // Screen pixels (bottom-left origin) to UI units and back.
    Vec2 screenToUI(Vec2 screen) const;
    Vec2 uiToScreen(Vec2 ui) const;
    Affine2 uiToTargetPixels(int pixelWidth, int pixelHeight) const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace wd
