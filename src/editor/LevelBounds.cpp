/*
 * Turns the extents of a level's objects into doll-relative bounds, and those bounds into the
 * camera framing that shows them whole.
 */
#include "editor/LevelBounds.h"

#include <algorithm>
#include <limits>

LevelBounds LevelBounds::Measure(CustomVector2 doll, const std::vector<ObjectExtent>& objects) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    float left = inf, right = -inf, bottom = inf, top = -inf;
    for (const ObjectExtent& o : objects) {
        if (!o.active) continue;
        left = std::min(left, o.left);
        right = std::max(right, o.right);
        bottom = std::min(bottom, o.bottom);
        top = std::max(top, o.top);
    }
    LevelBounds b;
    // Infinities still in place mean no active object was met.
    if (left > right) return b; // nothing in the level: the minimum reach alone
    // With the doll at 20 and objects from -30 to 200, the left gives -60 and is pushed out to
    // -100, while the right gives 190 and stays.
    b.boundX = {std::min(left - doll.X - kMargin, -kMinReach), std::max(right - doll.X + kMargin, kMinReach)};
    b.boundY = {std::min(bottom - doll.Y - kMargin, -kMinReach), std::max(top - doll.Y + kMargin, kMinReach)};
    return b;
}

PreviewFrame PreviewFrame::Of(CustomVector2 boundX, CustomVector2 boundY, int width, int height) {
    PreviewFrame f;
    f.centre = {(boundX.X + boundX.Y) / 2, (boundY.X + boundY.Y) / 2};
    const float w = boundX.Y - boundX.X, h = boundY.Y - boundY.X;
    if (width <= 0 || height <= 0 || h <= 0) return f;
    const float pictureAspect = float(width) / float(height);
    // Bounds of 400 by 200 in a square picture are limited by width: the size is 200, not 100.
    f.orthographicSize = w / h <= pictureAspect ? h / 2 : w * float(height) / float(width) / 2;
    return f;
}
