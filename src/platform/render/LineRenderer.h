#pragma once
#include "platform/render/Color.h"
#include "platform/render/Renderable.h"

#include <vector>

namespace wd {

class DrawList;

// A polyline of constant width through points in world units (or in the object's local space).
class LineRenderer : public Renderable {
public:
    std::vector<Vec3> points;
    float width = 0.1f;
    Color color = Color::white();
    bool loop = false;
    bool useWorldSpace = true;

    void draw(DrawContext& context) override;
};

// A band through pixel points; width and colour may change along it (index i of the vectors).
void emitStrip(DrawList& list, const std::vector<Vec2>& pixels, const std::vector<float>& widthsPx,
               const std::vector<Color>& colors, bool loop);

} // namespace wd
