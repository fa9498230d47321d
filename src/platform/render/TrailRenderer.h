#pragma once
#include "platform/render/Color.h"
#include "platform/render/Renderable.h"

#include <deque>

namespace wd {

// A fading band behind a moving object: points are kept for `time` seconds of game time, the band
// narrows from startWidth to endWidth and fades from startColor to endColor along its age.
class TrailRenderer : public Renderable {
public:
    float time = 0.5f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor = Color::white().withAlpha(0);
    float minVertexDistance = 0.05f;
    bool emitting = true;

    void clear() { points_.clear(); }
    size_t pointCount() const { return points_.size(); }

    void lateUpdate() override;
    void draw(DrawContext& context) override;

private:
    struct Point {
        Vec2 position;
        double time;
    };
    std::deque<Point> points_;
};

} // namespace wd
