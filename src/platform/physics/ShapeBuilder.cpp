/*
 * Builds Box2D shapes from circles, boxes, polygons, capsules and edge lines. Points go through
 * toBody, which applies the object's world transform and then the inverse of the body frame; radii
 * are scaled separately. Boxes, polygons and the middle of a capsule share addPolygon, which tests
 * the points before Box2D sees them. Results pile up in shapes_ across calls, and a call that ends
 * in refuse() has added nothing.
 */
#include "platform/physics/ShapeBuilder.h"

#include "platform/base/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsUnits.h"

#include <algorithm>
#include <cmath>

namespace wd {

using namespace physics_units;

namespace {
bool finiteVec(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Box2D merges points closer than this; the smallest edge it accepts.
constexpr float kWeld = 0.5f * b2_linearSlop;
} // namespace

// The transform is held by reference and must outlive the builder; the body frame is copied.
ShapeBuilder::ShapeBuilder(const Transform& object, const b2Transform& bodyFrame, std::string owner)
    : object_(object), frame_(bodyFrame), owner_(std::move(owner)) {}

void ShapeBuilder::refuse(const std::string& why) const { Log::error("physics: collider on \"" + owner_ + "\" refused: " + why); }

b2Vec2 ShapeBuilder::toBody(const Vec3& local) const { return b2MulT(frame_, toB2(object_.transformPoint(local))); }

void ShapeBuilder::circle(const Vec3& localCenter, float localRadius) {
    Vec3 s = object_.lossyScale();
    // A Box2D circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 under
    // scale (2, -3) gives 1.5 before the unit conversion.
    float r = lengthToB2(std::fabs(localRadius) * std::max(std::fabs(s.x), std::fabs(s.y)));
    b2Vec2 c = toBody(localCenter);
    if (!std::isfinite(r) || !finiteVec(c)) return refuse("non-finite circle");
    if (r < b2_linearSlop) return refuse("circle too small");
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_p = c;
    shape->m_radius = r;
    shapes_.push_back(std::move(shape));
}

void ShapeBuilder::box(const Vec3& c, const Vec3& size) {
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    // Each corner is transformed by itself, so skew from a rotated child of an unevenly scaled
    // parent is kept.
    b2Vec2 corners[4] = {toBody(c + Vec3(-hx, -hy, 0)), toBody(c + Vec3(hx, -hy, 0)), toBody(c + Vec3(hx, hy, 0)),
                         toBody(c + Vec3(-hx, hy, 0))};
    if (!addPolygon(corners, 4)) refuse("degenerate box");
}

void ShapeBuilder::polygon(const std::vector<Vec2>& points) {
    if (points.size() < 3 || points.size() > size_t(b2_maxPolygonVertices))
        return refuse("a polygon needs 3 to 8 points, got " + std::to_string(points.size()));
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < points.size(); ++i) v[i] = toBody(Vec3(points[i], 0));
    if (!addPolygon(v, int(points.size()))) refuse("degenerate polygon");
}

bool ShapeBuilder::addPolygon(const b2Vec2* points, int count) {
    // Box2D replaces a degenerate hull by a unit box; check first that the points span an area.
    float best = 0;
    for (int i = 0; i < count; ++i) {
        // i reaches every point, even the last two, which start no triangle, so no non-finite
        // point slips through.
        if (!finiteVec(points[i])) return false;
        for (int j = i + 1; j < count; ++j)
            for (int k = j + 1; k < count; ++k)
                best = std::max(best, std::fabs(b2Cross(points[j] - points[i], points[k] - points[i])));
    }
    // best is twice the largest triangle's area; divided by the longest distance it gives a width,
    // about 0.02 for a 1 by 0.02 box. Coinciding points must fail the longest test first: 0 / 0 is
    // NaN, which would pass the width test.
    float longest = 0;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) longest = std::max(longest, b2Distance(points[i], points[j]));
    // The span across the longest diagonal must exceed the weld distance.
    if (longest <= kWeld || best / longest <= 4 * kWeld) return false;
    auto shape = std::make_unique<b2PolygonShape>();
    shape->Set(points, count);
    shapes_.push_back(std::move(shape));
    return true;
}

void ShapeBuilder::capsule(const Vec3& c, float radius, float height, int direction) {
    Vec3 axis = direction == 0 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 across = direction == 0 ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    Vec3 s = object_.lossyScale();
    float along = std::fabs(direction == 0 ? s.x : s.y), side = std::fabs(direction == 0 ? s.y : s.x);
    float r = lengthToB2(std::fabs(radius) * side);
    // The height includes both round ends: radius 0.5 and height 2 at unit scale leave 1 - 0.5 =
    // 0.5. A height below the diameter clamps to 0 and ends as a single circle.
    float half = lengthToB2(std::max(0.0f, std::fabs(height) * along * 0.5f - std::fabs(radius) * side));
    b2Vec2 centre = toBody(c);
    b2Vec2 dir = toBody(c + axis) - centre;
    b2Vec2 perp = toBody(c + across) - centre;
    if (!std::isfinite(r) || !std::isfinite(half) || !finiteVec(centre) || !finiteVec(dir)) return refuse("non-finite capsule");
    if (r < b2_linearSlop) return refuse("capsule too thin");
    if (dir.Normalize() < b2_epsilon || perp.Normalize() < b2_epsilon) return refuse("capsule scaled to nothing");
    // The transformed across axis only reveals a collapsed scale. Skew can tilt it, so the side
    // direction is rebuilt at a right angle to dir.
    perp = b2Vec2(-dir.y, dir.x);
    auto cap = [&](b2Vec2 p) {
        auto shape = std::make_unique<b2CircleShape>();
        shape->m_p = p;
        shape->m_radius = r;
        shapes_.push_back(std::move(shape));
    };
    if (half < kWeld) return cap(centre);
    b2Vec2 a = centre - half * dir, b = centre + half * dir;
    b2Vec2 quad[4] = {a - r * perp, b - r * perp, b + r * perp, a + r * perp};
    addPolygon(quad, 4);
    cap(a);
    cap(b);
}

void ShapeBuilder::chain(const std::vector<Vec2>& points, bool loop, bool oneSided) {
    std::vector<b2Vec2> v;
    v.reserve(points.size());
    for (const Vec2& p : points) {
        b2Vec2 q = toBody(Vec3(p, 0));
        if (!finiteVec(q)) return refuse("non-finite edge point");
        // Box2D asserts that neighbouring chain points are more than a slop apart. Measuring from
        // the last kept point lets a run of tiny steps add up until one is kept.
        if (!v.empty() && b2DistanceSquared(v.back(), q) <= b2_linearSlop * b2_linearSlop) continue;
        v.push_back(q);
    }
    // CreateLoop joins the last point to the first itself, so a square given as five points, the
    // first repeated, becomes four.
    if (loop && v.size() > 2 && b2DistanceSquared(v.front(), v.back()) <= b2_linearSlop * b2_linearSlop) v.pop_back();
    if (v.size() < (loop ? 3u : 2u))
        return refuse("an edge line needs at least " + std::string(loop ? "3" : "2") + " distinct points");
    // Box2D chains collide on the right of their direction; ours face left, so reverse.
    std::reverse(v.begin(), v.end());
    auto make = [&](const std::vector<b2Vec2>& pts) {
        auto shape = std::make_unique<b2ChainShape>();
        if (loop) {
            shape->CreateLoop(pts.data(), int(pts.size()));
        } else {
            // Ghost points carry the line straight on past its ends: (0, 0), (1, 0) gets (-1, 0)
            // and (2, 0). This needs the two points checked for above.
            b2Vec2 prev = pts.front() + (pts.front() - pts[1]);
            b2Vec2 next = pts.back() + (pts.back() - pts[pts.size() - 2]);
            shape->CreateChain(pts.data(), int(pts.size()), prev, next);
        }
        shapes_.push_back(std::move(shape));
    };
    make(v);
    if (!oneSided) {
        // The first chain has its own copy of the points, so v can be turned round for a second
        // one that collides on the other side.
        std::reverse(v.begin(), v.end());
        make(v);
    }
}

} // namespace wd
