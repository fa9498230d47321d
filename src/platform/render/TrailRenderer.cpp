/*
 * Records where the object has been and draws those points as a strip, oldest first. lateUpdate
 * drops expired points from the front and adds new ones at the back, which keeps the deque in
 * order of time.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"

#include <algorithm>

namespace wd {

void TrailRenderer::lateUpdate() {
    const double now = Time::time();
    while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
    // Expiry has already run, so a trail that stops emitting still fades out.
    if (!emitting) return;
    Vec2 p(transform().position());
    if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance) points_.push_back({p, now});
    else points_.back().time = std::max(points_.back().time, now - 0.0);
}

void TrailRenderer::draw(DrawContext& context) {
    if (points_.size() < 2) return;
    const double now = Time::time();
    std::vector<Vec2> px;
    std::vector<float> widths;
    std::vector<Color> colors;
    for (const Point& p : points_) {
        float age = time > 0 ? float(std::clamp((now - p.time) / double(time), 0.0, 1.0)) : 0.0f;
        px.push_back(context.worldToPixels.apply(p.position));
        // With the default widths and time, a point 0.25 s old has age 0.5 and is 0.15 units wide.
        widths.push_back((endWidth + (startWidth - endWidth) * (1 - age)) * context.pixelsPerUnit);
        colors.push_back(lerp(startColor, endColor, age));
    }
    emitStrip(context.list, px, widths, colors, false);
}

} // namespace wd
