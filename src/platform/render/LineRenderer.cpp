/*
 * Turns a polyline into a band of triangles. draw() maps the points to pixels and emitStrip() sets
 * two vertices across the line at each point, then joins neighbouring pairs with two triangles.
 */
#include "platform/render/LineRenderer.h"

#include "platform/render/DrawList.h"

namespace wd {

void emitStrip(DrawList& list, const std::vector<Vec2>& px, const std::vector<float>& widths, const std::vector<Color>& colors,
               bool loop) {
    const size_t n = px.size();
    if (n < 2) return;
    list.setTexture(nullptr);
    const int base = list.nextIndex();
    for (size_t i = 0; i < n; ++i) {
        bool hasPrev = i > 0 || loop, hasNext = i + 1 < n || loop;
        Vec2 prev = px[(i + n - 1) % n], next = px[(i + 1) % n];
        Vec2 dir(0);
        // Adding the unit directions of both segments gives the corner's middle direction. Steps
        // too short to normalize are left out, and a line that doubles straight back sums to zero,
        // hence the fallback below.
        if (hasPrev && glm::length(px[i] - prev) > 1e-4f) dir += glm::normalize(px[i] - prev);
        if (hasNext && glm::length(next - px[i]) > 1e-4f) dir += glm::normalize(next - px[i]);
        if (glm::length(dir) < 1e-6f) dir = Vec2(1, 0);
        dir = glm::normalize(dir);
        Vec2 normal(-dir.y, dir.x);
        float half = widths[i] * 0.5f;
        SDL_Color c = DrawList::toSDL(colors[i]);
        list.vertex(px[i] + normal * half, c);
        list.vertex(px[i] - normal * half, c);
    }
    size_t segments = loop ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        // Point i owns vertices base + 2i and the next one. In a loop of three points the last
        // segment joins base + 4 back to base.
        int a = base + int(i) * 2, b = base + int((i + 1) % n) * 2;
        list.triangle(a, a + 1, b + 1);
        list.triangle(a, b + 1, b);
    }
}

void LineRenderer::draw(DrawContext& context) {
    if (points.size() < 2 || color.a <= 0) return;
    const Affine2 toPixels = useWorldSpace ? context.worldToPixels : context.worldToPixels * worldMap();
    const float scale = useWorldSpace ? 1.0f : worldMap().scale();
    std::vector<Vec2> px;
    px.reserve(points.size());
    for (const Vec3& p : points) px.push_back(toPixels.apply(Vec2(p)));
    std::vector<float> widths(points.size(), width * scale * context.pixelsPerUnit);
    std::vector<Color> colors(points.size(), color);
    emitStrip(context.list, px, widths, colors, loop);
}

} // namespace wd
