#pragma once
#include "platform/core/Math.h"
#include "platform/render/Affine2.h"
#include "platform/render/Color.h"

#include <cstdint>
#include <vector>

namespace wd {

class DrawList;

enum class ShapeKind { Rect, RoundedRect, Ellipse, Capsule, Polygon };
enum class GradientDirection { None, Vertical, Horizontal };
enum class FillDirection { None, Horizontal, Vertical };

// The look of a vector shape. Sizes are in the shape's local units (world units for sprites,
// logical pixels for UI sprites). The outline lies inside the shape's edge.
struct ShapeStyle {
    ShapeKind kind = ShapeKind::Rect;
    float cornerRadius = 0;   // RoundedRect
    std::vector<Vec2> points; // Polygon: the outline in local units (any winding)
    GradientDirection gradient = GradientDirection::None;
    Color gradientStart = Color::white(); // bottom (vertical) or left (horizontal)
    Color gradientEnd = Color::white();   // top or right
    float outlineWidth = 0;
    Color outlineColor = Color::black();
    bool filled = true;
    bool antialias = true; // a soft edge one pixel wide

    static ShapeStyle rect() { return {}; }
    static ShapeStyle roundedRect(float radius) {
        ShapeStyle s;
        s.kind = ShapeKind::RoundedRect;
        s.cornerRadius = radius;
        return s;
    }
    static ShapeStyle ellipse() {
        ShapeStyle s;
        s.kind = ShapeKind::Ellipse;
        return s;
    }
    static ShapeStyle capsule() {
        ShapeStyle s;
        s.kind = ShapeKind::Capsule;
        return s;
    }
    static ShapeStyle polygon(std::vector<Vec2> points) {
        ShapeStyle s;
        s.kind = ShapeKind::Polygon;
        s.points = std::move(points);
        return s;
    }
    ShapeStyle& withGradient(GradientDirection d, Color start, Color end) {
        gradient = d;
        gradientStart = start;
        gradientEnd = end;
        return *this;
    }
    ShapeStyle& withOutline(float width, Color color) {
        outlineWidth = width;
        outlineColor = color;
        return *this;
    }
};

// Part of a shape shown: the fraction `amount` along a direction (bars, power meters).
struct FillRange {
    FillDirection direction = FillDirection::None;
    float amount = 1.0f;
    bool inverted = false; // fill from the right or the top
    bool operator==(const FillRange&) const = default;
};

struct Mesh {
    std::vector<Vec2> positions;
    std::vector<Color> colors;
    std::vector<uint8_t> tinted; // 1: the sprite's colour tints it (fill); 0: only its alpha (outline)
    std::vector<int> indices;
    // The box around every position (set by ShapeMeshCache).
    Vec2 boundsMin{0, 0}, boundsMax{0, 0};
    void clear() {
        positions.clear();
        colors.clear();
        tinted.clear();
        indices.clear();
    }
};

// Triangulates a shape of `size` whose pivot (fractions of the size, 0.5 = centre) sits at the
// local origin. `feather` is the width of the soft edge in local units (0: hard edges).
void buildShapeMesh(const ShapeStyle& style, Vec2 size, Vec2 pivot, float feather, const FillRange& fill, Mesh& out);

// Keeps a built mesh and rebuilds it only when its inputs change (or the pixel scale moved enough
// that the soft edge would no longer be about a pixel wide).
class ShapeMeshCache {
public:
    const Mesh& get(const ShapeStyle& style, Vec2 size, Vec2 pivot, float pixelsPerUnit, const FillRange& fill);
    void invalidate() { valid_ = false; }
    // Grows with every rebuild of the mesh.
    uint64_t version() const { return version_; }

private:
    Mesh mesh_;
    bool valid_ = false;
    uint64_t version_ = 0;
    Vec2 size_{0, 0}, pivot_{0, 0};
    float ppu_ = 0;
    FillRange fill_;
};

// Adds a mesh's triangles to the list: local point -> pixels through `toPixels`; fill colours are
// multiplied by the tint, outline colours keep their colour and take the tint's alpha.
void emitMesh(DrawList& list, const Mesh& mesh, const Affine2& toPixels, const Color& tint);

} // namespace wd
