#pragma once
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/ShapeMesh.h"

#include <string>
#include <vector>

namespace wd {
class GameObject;
class SpriteRenderer;
} // namespace wd

// The drawing of the hazards: each look is a few vector shapes on child objects, so a moving part
// (a saw's blade, a piston's ram) is a child that turns or slides with its shapes.
namespace look {

// Drawing orders: hazards sit in front of the ground and behind the doll.
inline constexpr int kBack = 2;
inline constexpr int kBody = 4;
inline constexpr int kFront = 6;

// A shape on a new child of `parent` at `at` (local units), `size` across. Polygon outlines are
// given in the unit square (-0.5 to 0.5) and stretched to `size`.
wd::SpriteRenderer* shape(wd::GameObject& parent, const std::string& name, wd::ShapeStyle style, wd::Vec2 size, wd::Color color,
                          wd::Vec2 at = {0, 0}, int order = kBody, float angle = 0);
// The same shape on `object` itself.
wd::SpriteRenderer* shapeOn(wd::GameObject& object, wd::ShapeStyle style, wd::Vec2 size, wd::Color color, int order = kBody);

// Outline of a toothed wheel of radius 1 (scaled by the sprite's size).
std::vector<wd::Vec2> gear(int teeth, float innerRadius);
// A zigzag spring from (-0.5, 0) to (0.5, 0), `coils` turns, as a thin polygon.
std::vector<wd::Vec2> zigzag(int coils, float thickness);
// A right-pointing arrow head (chevron) in a unit square.
std::vector<wd::Vec2> chevron(float thickness);

wd::Color darker(wd::Color c, float amount);
wd::ShapeStyle outlined(wd::ShapeStyle style, float width = 0.06f);

} // namespace look
