/*
 * Treats each editor object as a rotated rectangle with a centre, half sizes and an angle in
 * degrees, counted anticlockwise with y up. boxOf builds that box from an object and its template,
 * and hit tests, handles, dragging, overlap and snapping all work from it. The functions keep no
 * state: dragHandle computes each result from the object and pointer as they were when the drag
 * began, so rounding errors do not add up over a long drag.
 */
#include "editor/EditorObjectGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/base/NumberExtension.h"

namespace editorgeom {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Half the length of the box's shadow on an axis, which must have length 1. A square with half
// size 1 turned by 45 degrees gives about 0.71 + 0.71 = 1.41 on the x axis.
float projectHalf(const ObjectBox& b, glm::vec2 axis) {
    return b.half.x * std::abs(glm::dot(b.right(), axis)) + b.half.y * std::abs(glm::dot(b.up(), axis));
}
} // namespace

glm::vec2 ObjectBox::right() const { return {std::cos(angle * kDegToRad), std::sin(angle * kDegToRad)}; }
glm::vec2 ObjectBox::up() const { return {-std::sin(angle * kDegToRad), std::cos(angle * kDegToRad)}; }

std::array<glm::vec2, 4> ObjectBox::corners() const {
    const glm::vec2 r = right() * half.x, u = up() * half.y;
    return {center - r - u, center + r - u, center + r + u, center - r + u};
}

// Measures the offset along the box's own axes, which undoes the rotation. Points exactly on an
// edge count as inside.
bool ObjectBox::contains(glm::vec2 point) const {
    const glm::vec2 d = point - center;
    return std::abs(glm::dot(d, right())) <= half.x && std::abs(glm::dot(d, up())) <= half.y;
}

// A mirrored object has a negative scale, and without std::abs its half size would be negative and
// contains could never be true. Scale -2 with size 3 gives a half size of 3.
ObjectBox boxOf(const EditorObjectParameter& p, const EditorObjectTemplate& t) {
    return {p.pos.toVector(), {std::abs(p.scale.X) * t.size.X * 0.5f, std::abs(p.scale.Y) * t.size.Y * 0.5f}, p.angle};
}

glm::vec2 handlePosition(const ObjectBox& box, Button_Type handle, float handleGap) {
    switch (handle) {
    case Button_Type::move: return box.center;
    case Button_Type::resizeLeft: return box.center - box.right() * box.half.x;
    case Button_Type::resizeRight: return box.center + box.right() * box.half.x;
    case Button_Type::resizeUp: return box.center + box.up() * box.half.y;
    case Button_Type::resizeDown: return box.center - box.up() * box.half.y;
    // The gap is added along the turned box's up direction, so the handle travels round with the
    // object.
    case Button_Type::rotateSmoth: return box.center + box.up() * (box.half.y + handleGap);
    case Button_Type::rotateRound:
        return box.center + box.right() * (box.half.x + handleGap) + box.up() * (box.half.y + handleGap);
    }
    return box.center;
}

float normalizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 as a float, so this keeps the result
    // below 360. An ordinary case is -30, which becomes 330.
    return a >= 360.0f ? 0.0f : a;
}

// The outer call is needed because rounding can reach a full turn: 359 / 15 is about 23.9, which
// rounds to 24 and gives 360, so 0.
float roundToStep(float degrees) { return normalizeAngle(15.0f * float(wd::roundHalfEven(normalizeAngle(degrees) / 15.0f))); }

// Moves, turns or resizes the object as it was at the start of the drag. Where the pointer gives
// no usable result, it returns accepted, so the object stays at its last good state instead of
// jumping back.
EditorObjectParameter dragHandle(const EditorObjectTemplate& t, const EditorObjectParameter& start,
                                 const EditorObjectParameter& accepted, Button_Type handle, glm::vec2 pointerStart,
                                 glm::vec2 pointerNow) {
    EditorObjectParameter out = start;
    const glm::vec2 d = pointerNow - pointerStart;
    const ObjectBox box = boxOf(start, t);
    switch (handle) {
    case Button_Type::move: out.pos = CustomVector2(start.pos.toVector() + d); return out;
    case Button_Type::rotateSmoth:
    case Button_Type::rotateRound: {
        const glm::vec2 from = pointerStart - box.center, to = pointerNow - box.center;
        // Next to the centre the direction of the pointer is undefined or wildly unsteady, so no
        // angle is taken from it.
        if (glm::dot(from, from) < 1e-8f || glm::dot(to, to) < 1e-8f) return accepted;
        // The cross product and the dot product give the signed angle between the two directions.
        // From (1, 0) to (0, 1) they are 1 and 0, a turn of +90 degrees.
        const float turn = std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to)) / kDegToRad;
        out.angle = normalizeAngle(start.angle + turn);
        if (handle == Button_Type::rotateRound) out.angle = roundToStep(out.angle);
        return out;
    }
    default: break;
    }
    const bool horizontal = handle == Button_Type::resizeLeft || handle == Button_Type::resizeRight;
    glm::vec2 u = horizontal ? box.right() : box.up();
    // Points u outwards from the dragged edge, so that a positive e means growth for all four
    // handles.
    if (handle == Button_Type::resizeLeft || handle == Button_Type::resizeDown) u = -u;
    const float size = horizontal ? box.half.x * 2 : box.half.y * 2;
    // A box without width along this axis cannot be scaled by a ratio, and the division below
    // would fail.
    if (size <= 1e-6f) return accepted;
    const float e = glm::dot(d, u);
    const float f = 1 + e / size;
    float sx = start.scale.X, sy = start.scale.Y;
    if (horizontal || t.scaleType == ScaleType::keepAspect) sx *= f;
    if (!horizontal || t.scaleType == ScaleType::keepAspect) sy *= f;
    // Both axes stay inside the limits, the one the handle does not drag too.
    if (sx < t.minScale.X || sx > t.maxScale.X || sy < t.minScale.Y || sy > t.maxScale.Y) return accepted;
    out.scale = {sx, sy, start.scale.Z};
    // Moving the centre by half the growth holds the opposite edge still. For an unturned box 10
    // wide at x = 0, dragging the right edge by 4 gives f = 1.4, width 14 and centre 2, so the
    // left edge stays at -5.
    out.pos = CustomVector2(start.pos.toVector() + u * (e * 0.5f));
    return out;
}

// Two rectangles are apart exactly when their shadows are apart on one of their edge directions,
// and parallel edges leave two directions per box. With a slack of 0, boxes that merely touch do
// not overlap; a positive slack also forgives an overlap up to that depth.
bool overlaps(const ObjectBox& a, const ObjectBox& b, float slack) {
    for (glm::vec2 axis : {a.right(), a.up(), b.right(), b.up()}) {
        const float distance = std::abs(glm::dot(b.center - a.center, axis));
        if (distance >= projectHalf(a, axis) + projectHalf(b, axis) - slack) return false;
    }
    return true;
}

glm::vec2 snapToGrid(glm::vec2 p, float step) {
    // A step of zero or less turns the grid off and avoids dividing by zero.
    if (step <= 0) return p;
    return {std::round(p.x / step) * step, std::round(p.y / step) * step};
}

std::pair<glm::vec2, glm::vec2> extentOf(const ObjectBox& box) {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (glm::vec2 c : box.corners()) lo = glm::min(lo, c), hi = glm::max(hi, c);
    return {lo, hi};
}

// Returns the shift that brings the nearest pair of edges into line, found separately for x and y,
// or 0 on an axis where nothing is near enough. Turned boxes take part with their upright outer
// bounds.
glm::vec2 snapToEdges(const ObjectBox& moving, const std::vector<ObjectBox>& others, float reach) {
    const auto [lo, hi] = extentOf(moving);
    // Starting at reach makes it the limit as well: an edge exactly that far away does not
    // attract. With reach 0.5, a right edge at 10 and another box's edge at 10.3 give a shift of
    // 0.3.
    glm::vec2 best(reach);
    glm::vec2 shift(0);
    for (const ObjectBox& other : others) {
        const auto [olo, ohi] = extentOf(other);
        for (int axis = 0; axis < 2; ++axis) {
            // Only edges of boxes that face each other across this axis: their spans on the other axis meet.
            const int across = 1 - axis;
            if (hi[across] + reach < olo[across] || ohi[across] + reach < lo[across]) continue;
            for (float mine : {lo[axis], hi[axis]})
                for (float theirs : {olo[axis], ohi[axis]}) {
                    const float d = theirs - mine;
                    if (std::abs(d) < best[axis]) {
                        best[axis] = std::abs(d);
                        shift[axis] = d;
                    }
                }
        }
    }
    return shift;
}

} // namespace editorgeom
