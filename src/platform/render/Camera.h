#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Affine2.h"
#include "platform/render/Color.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace wd {

// A viewport rectangle in fractions of the target, origin at the bottom-left.
struct ViewRect {
    float x = 0, y = 0, width = 1, height = 1;
};

// An orthographic camera looking along +z from its object's position. It shows a world rectangle
// `2 × orthographicSize` units high, as wide as its viewport's aspect asks.
//
// Screen points are pixels of the target with the origin at the bottom-left and y up; their z is
// the depth in front of the camera (a world point at depth d has z = camera z + d).
class Camera : public Component {
public:
    enum class Clear { SolidColor, Nothing };

    float orthographicSize = 5.0f;
    float depth = 0.0f; // cameras draw in ascending depth
    ViewRect viewport;
    Color backgroundColor = Color::bytes(40, 44, 52);
    Clear clearFlags = Clear::SolidColor;
    uint32_t cullingMask = 0xFFFFFFFFu; // bit n: draws objects on layer n

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main();
    static const std::vector<Camera*>& all();

    // Size of the target this camera draws into: the screen, or a capture while one renders.
    int targetWidth() const;
    int targetHeight() const;
    void setTargetSizeOverride(std::optional<std::pair<int, int>> size) { targetOverride_ = size; }

    float pixelWidth() const { return viewport.width * float(targetWidth()); }
    float pixelHeight() const { return viewport.height * float(targetHeight()); }
    float aspect() const;
    float pixelsPerUnit() const { return pixelHeight() / (2.0f * orthographicSize); }

    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewportPoint) const;
    // The world rectangle in view: min and max corners.
    std::pair<Vec2, Vec2> worldBounds() const;
    // World x, y to target pixels with the origin at the top-left (what the renderer draws with).
    Affine2 worldToTargetPixels() const;

    void onEnable() override;
    void onDisable() override;

private:
    std::optional<std::pair<int, int>> targetOverride_;
};

} // namespace wd
