/*
 * Turns a shape style into coloured triangles and hands them to a draw list. buildShapeMesh traces
 * the outline, turns it counter-clockwise, cuts it to the fill range and removes doubled points. A
 * convex outline then becomes nested rings joined by strips and closed by a fan, while any other
 * is ear-clipped with hard edges. ShapeMeshCache::get runs this when its key changes and adds the
 * bounds; emitMesh maps the result to pixels and tints it.
 */
#include "platform/render/ShapeMesh.h"

#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace wd {

namespace {

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for a counter-clockwise outline: the unit square from (0, 0) through (1,
// 0) gives 1, and reversed it gives -1.
float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

int arcSegments(float radiusUnits, float feather) {
    // About one segment per 4 pixels of arc (feather is one pixel in local units).
    float px = feather > 0 ? radiusUnits / feather : radiusUnits * 10.0f;
    // A quarter circle is px * pi / 2 long: a radius of 16 pixels gives 25.1 / 4, rounded up to 7
    // segments.
    return std::clamp(int(std::ceil(px * kPi / 2.0f / 4.0f)), 2, 24);
}

// Adds segments + 1 points, both ends included, so arcs that meet can repeat a point;
// dropDuplicates removes it later.
void arc(std::vector<Vec2>& out, Vec2 centre, Vec2 radius, float fromDeg, float toDeg, int segments) {
    for (int i = 0; i <= segments; ++i) {
        float a = (fromDeg + (toDeg - fromDeg) * float(i) / float(segments)) * kDegToRad;
        out.push_back(centre + Vec2(std::cos(a) * radius.x, std::sin(a) * radius.y));
    }
}

std::vector<Vec2> outline(const ShapeStyle& style, Vec2 lo, Vec2 hi, float feather) {
    std::vector<Vec2> p;
    Vec2 size = hi - lo;
    Vec2 mid = (lo + hi) * 0.5f;
    switch (style.kind) {
    case ShapeKind::Rect: p = {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)}; break;
    case ShapeKind::RoundedRect: {
        // Half the shorter side is the most that fits: a 10 by 4 box asked for radius 5 gets 2.
        float r = std::clamp(style.cornerRadius, 0.0f, std::min(size.x, size.y) * 0.5f);
        // A default style is a plain Rect, so this recursion goes one level deep.
        if (r <= 0) return outline(ShapeStyle{}, lo, hi, feather);
        int n = arcSegments(r, feather);
        arc(p, Vec2(hi.x - r, lo.y + r), Vec2(r, r), -90, 0, n);
        arc(p, Vec2(hi.x - r, hi.y - r), Vec2(r, r), 0, 90, n);
        arc(p, Vec2(lo.x + r, hi.y - r), Vec2(r, r), 90, 180, n);
        arc(p, Vec2(lo.x + r, lo.y + r), Vec2(r, r), 180, 270, n);
        break;
    }
    case ShapeKind::Ellipse: {
        Vec2 r = size * 0.5f;
        int n = std::clamp(arcSegments(std::max(r.x, r.y), feather) * 4, 10, 96);
        // Stops one step short of the full turn because the polygon closes itself: with n = 40 the
        // last point lies at 351 degrees.
        arc(p, mid, r, 0, 360.0f * float(n - 1) / float(n), n - 1);
        break;
    }
    case ShapeKind::Capsule: {
        // The caps go on the ends of the longer axis, with half the shorter side as radius. The
        // straight sides are simply the edges that join one cap to the other.
        if (size.x >= size.y) {
            float r = size.y * 0.5f;
            int n = arcSegments(r, feather) * 2;
            arc(p, Vec2(hi.x - r, mid.y), Vec2(r, r), -90, 90, n);
            arc(p, Vec2(lo.x + r, mid.y), Vec2(r, r), 90, 270, n);
        } else {
            float r = size.x * 0.5f;
            int n = arcSegments(r, feather) * 2;
            arc(p, Vec2(mid.x, hi.y - r), Vec2(r, r), 0, 180, n);
            arc(p, Vec2(mid.x, lo.y + r), Vec2(r, r), 180, 360, n);
        }
        break;
    }
    case ShapeKind::Polygon: p = style.points; break;
    }
    return p;
}

// Keeps the part of a polygon where dot(p, axis) <= limit (Sutherland-Hodgman against one edge).
std::vector<Vec2> clipHalfPlane(const std::vector<Vec2>& in, Vec2 axis, float limit) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < in.size(); ++i) {
        Vec2 a = in[i], b = in[(i + 1) % in.size()];
        float da = glm::dot(a, axis) - limit, db = glm::dot(b, axis) - limit;
        if (da <= 0) out.push_back(a);
        // The distances give the crossing point: da = -1 and db = 3 put it a quarter of the way
        // from a to b. The signs are strict so that a corner exactly on the line is added once, by
        // the test above.
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// Drops points closer than 1e-5 to the last one kept, then compares the end with the start because
// the outline is closed. Without this, a zero-length edge would leave miters without a normal.
void dropDuplicates(std::vector<Vec2>& p) {
    std::vector<Vec2> out;
    for (Vec2 v : p)
        if (out.empty() || glm::distance(out.back(), v) > 1e-5f) out.push_back(v);
    while (out.size() > 1 && glm::distance(out.front(), out.back()) <= 1e-5f) out.pop_back();
    p.swap(out);
}

// Assumes counter-clockwise order, where a right turn gives a negative cross product. The small
// tolerance lets straight runs with rounding noise pass.
bool isConvex(const std::vector<Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if (cross(b - a, c - b) < -1e-7f) return false;
    }
    return true;
}

// Outward miter offsets of a counter-clockwise polygon's corners.
std::vector<Vec2> miters(const std::vector<Vec2>& p) {
    std::vector<Vec2> m(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 prev = p[(i + p.size() - 1) % p.size()], cur = p[i], next = p[(i + 1) % p.size()];
        Vec2 e1 = cur - prev, e2 = next - cur;
        Vec2 n1 = glm::length(e1) > 0 ? glm::normalize(Vec2(e1.y, -e1.x)) : Vec2(0);
        Vec2 n2 = glm::length(e2) > 0 ? glm::normalize(Vec2(e2.y, -e2.x)) : Vec2(0);
        Vec2 n = n1 + n2;
        // When the edges double back their normals cancel out, and normalizing a zero vector would
        // give NaN.
        if (glm::length(n) < 1e-6f) n = n1;
        n = glm::normalize(n);
        // Dividing by the cosine of the half angle moves both edges by the full offset: at a
        // square corner d is 0.707 and the miter 1.41 long. The floor of 0.5 caps the length at 2,
        // so corners sharper than 60 degrees don't shoot out in long spikes.
        float d = std::max(glm::dot(n, n1), 0.5f);
        m[i] = n / d;
    }
    return m;
}

// Appends rings and triangles to one mesh. It only refers to the outline and its miters, which
// must be equally long and outlive it. Vertex i of a ring belongs to corner i, which is how strip
// and fan find their neighbours.
struct Builder {
    Mesh& mesh;
    const ShapeStyle& style;
    Vec2 lo, hi;
    const std::vector<Vec2>& p;
    const std::vector<Vec2>& miter;

    // The gradient runs over the whole lo..hi box, not the part left after clipping, so a
    // half-filled bar shows half of its gradient. Points that a ring pushes outside the box take
    // the end colours, and the 1e-6 guards a box without extent. Without a gradient the fill is
    // white, so the tint alone sets its colour.
    Color fillAt(Vec2 v) const {
        switch (style.gradient) {
        case GradientDirection::Vertical:
            return lerp(style.gradientStart, style.gradientEnd,
                        std::clamp((v.y - lo.y) / std::max(1e-6f, hi.y - lo.y), 0.0f, 1.0f));
        case GradientDirection::Horizontal:
            return lerp(style.gradientStart, style.gradientEnd,
                        std::clamp((v.x - lo.x) / std::max(1e-6f, hi.x - lo.x), 0.0f, 1.0f));
        case GradientDirection::None: break;
        }
        return Color::white();
    }
    // A ring of the polygon offset outward by `offset` (negative: inward); colour by callback.
    template <class ColorFn>
    int ring(float offset, ColorFn color, bool tinted = true) {
        int first = int(mesh.positions.size());
        for (size_t i = 0; i < p.size(); ++i) {
            Vec2 v = p[i] + miter[i] * offset;
            mesh.positions.push_back(v);
            mesh.colors.push_back(color(v));
            mesh.tinted.push_back(tinted ? 1 : 0);
        }
        return first;
    }
    // Joins two rings with two triangles per edge; the modulo closes the loop, so with four
    // corners edge 3 leads back to corner 0.
    void strip(int a, int b) {
        int n = int(p.size());
        for (int i = 0; i < n; ++i) {
            int j = (i + 1) % n;
            mesh.indices.insert(mesh.indices.end(), {a + i, a + j, b + j, a + i, b + j, b + i});
        }
    }
    // Fills a ring from the average of the outline's points. This suits convex outlines only,
    // where that point lies inside and sees every edge.
    void fan(int ringStart) {
        Vec2 c(0, 0);
        for (Vec2 v : p) c += v;
        c /= float(p.size());
        // The centroid moves with the rings' offsets only slightly; the ring vertices carry the edge.
        int centre = int(mesh.positions.size());
        mesh.positions.push_back(c);
        mesh.colors.push_back(fillAt(c));
        mesh.tinted.push_back(1);
        int n = int(p.size());
        for (int i = 0; i < n; ++i) mesh.indices.insert(mesh.indices.end(), {centre, ringStart + i, ringStart + (i + 1) % n});
    }
};

// Ear clipping for outlines that are not convex (no soft edge).
void earClip(const std::vector<Vec2>& p, int base, std::vector<int>& indices) {
    // Corners not yet cut off, as indices into p. Each ear removes one, so five corners give two
    // ears and a final triangle.
    std::vector<int> v(p.size());
    for (size_t i = 0; i < p.size(); ++i) v[i] = int(i);
    int guard = int(p.size()) * int(p.size());
    while (v.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t i = 0; i < v.size(); ++i) {
            int a = v[(i + v.size() - 1) % v.size()], b = v[i], c = v[(i + 1) % v.size()];
            // Reflex and straight corners can't be ears in a counter-clockwise outline.
            if (cross(p[b] - p[a], p[c] - p[b]) <= 0) continue;
            bool inside = false;
            for (int k : v) {
                if (k == a || k == b || k == c) continue;
                Vec2 q = p[k];
                // A corner on the triangle's border counts as inside too, so no ear is cut through
                // a touching point.
                if (cross(p[b] - p[a], q - p[a]) >= 0 && cross(p[c] - p[b], q - p[b]) >= 0 && cross(p[a] - p[c], q - p[c]) >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            indices.insert(indices.end(), {base + a, base + b, base + c});
            v.erase(v.begin() + long(i));
            clipped = true;
            break;
        }
        // Another pass over the same corners would find no ear either; the triangles made so far
        // stay.
        if (!clipped) break;
    }
    if (v.size() == 3) indices.insert(indices.end(), {base + v[0], base + v[1], base + v[2]});
}

} // namespace

void buildShapeMesh(const ShapeStyle& style, Vec2 size, Vec2 pivot, float feather, const FillRange& fill, Mesh& out) {
    out.clear();
    Vec2 lo = -pivot * size, hi = lo + size;
    // A polygon ignores size and pivot: its box, used for gradient and fill, comes from its own
    // points.
    if (style.kind == ShapeKind::Polygon) {
        if (style.points.size() < 3) return;
        lo = hi = style.points[0];
        for (Vec2 v : style.points) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
    }
    std::vector<Vec2> p = outline(style, lo, hi, feather);
    if (p.size() < 3) return;
    // The convexity test, the outward miters and the ear clipping all depend on counter-clockwise
    // order.
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());

    if (fill.direction != FillDirection::None) {
        float amount = std::clamp(fill.amount, 0.0f, 1.0f);
        if (amount <= 0) return;
        if (amount < 1) {
            bool horizontal = fill.direction == FillDirection::Horizontal;
            float from = horizontal ? lo.x : lo.y, to = horizontal ? hi.x : hi.y;
            Vec2 axis = horizontal ? Vec2(1, 0) : Vec2(0, 1);
            // With a box from 0 to 10 and an amount of 0.3 this keeps x <= 3. Inverted, the axis
            // and limit are negated: -x <= -7 keeps x >= 7.
            if (!fill.inverted) p = clipHalfPlane(p, axis, from + (to - from) * amount);
            else p = clipHalfPlane(p, -axis, -(to - (to - from) * amount));
        }
    }
    dropDuplicates(p);
    if (p.size() < 3) return;

    const float f = style.antialias ? std::max(0.0f, feather) : 0.0f;
    const Color outlineColor = style.outlineColor;
    const float w = style.outlineWidth;

    if (!isConvex(p)) {
        // Concave polygons: plain triangles, and the outline as a mitred band.
        std::vector<Vec2> m = miters(p);
        // Taken before the ring is added, so it is the index of that ring's first vertex, which
        // earClip adds to its own indices.
        int base = int(out.positions.size());
        Builder b{out, style, lo, hi, p, m};
        b.ring(0, [&](Vec2 v) { return style.filled ? b.fillAt(v) : Color::clear(); });
        if (style.filled) earClip(p, base, out.indices);
        if (w > 0) {
            int outer = b.ring(
                0, [&](Vec2) { return outlineColor; }, false);
            int inner = b.ring(
                -w, [&](Vec2) { return outlineColor; }, false);
            b.strip(outer, inner);
        }
        return;
    }

    std::vector<Vec2> m = miters(p);
    Builder b{out, style, lo, hi, p, m};
    auto transparent = [&](Color c) { return c.withAlpha(0); };
    Color edge = (w > 0) ? outlineColor : Color::white();
    auto edgeColor = [&](Vec2 v) { return w > 0 ? outlineColor : b.fillAt(v); };

    int current;
    // The soft edge straddles the true one, from clear half a feather outside to full colour half
    // a feather inside. The clear ring keeps the colour and drops only the alpha, so the fade
    // doesn't shift towards another colour.
    if (f > 0) {
        int outer = b.ring(
            f * 0.5f, [&](Vec2 v) { return transparent(w > 0 ? edge : b.fillAt(v)); }, w <= 0);
        current = b.ring(-f * 0.5f, edgeColor, w <= 0);
        b.strip(outer, current);
    } else {
        current = b.ring(0, edgeColor, w <= 0);
    }
    if (w > 0) {
        // At least one feather, or the inner ring would land outside the current one. With w = 3
        // and f = 1 the rings lie at 0.5, -0.5, -2.5 and -3.5.
        float inset = std::max(w, f);
        int innerEdge = b.ring(
            -inset + f * 0.5f, [&](Vec2) { return outlineColor; }, false);
        b.strip(current, innerEdge);
        if (style.filled) {
            // The step from outline to fill colour is spread over one feather; with f = 0 both
            // rings coincide and the change is sharp.
            int fillStart = b.ring(-inset - f * 0.5f, [&](Vec2 v) { return b.fillAt(v); });
            b.strip(innerEdge, fillStart);
            b.fan(fillStart);
        } else {
            int hole = b.ring(
                -inset - f * 0.5f, [&](Vec2) { return outlineColor.withAlpha(0); }, false);
            b.strip(innerEdge, hole);
        }
        return;
    }
    if (style.filled) b.fan(current);
}

// The style is not part of the key, so whoever changes it must call invalidate(). The returned
// mesh is the cache's own and the next rebuild overwrites it.
const Mesh& ShapeMeshCache::get(const ShapeStyle& style, Vec2 size, Vec2 pivot, float pixelsPerUnit, const FillRange& fill) {
    // A mesh built at 100 pixels per unit serves from 80 to 125, so a slow zoom doesn't rebuild it
    // every frame.
    bool scaleMoved = ppu_ <= 0 || pixelsPerUnit / ppu_ > 1.25f || pixelsPerUnit / ppu_ < 0.8f;
    if (!valid_ || size != size_ || pivot != pivot_ || !(fill == fill_) || scaleMoved) {
        float feather = pixelsPerUnit > 0 ? 1.0f / pixelsPerUnit : 0.0f;
        buildShapeMesh(style, size, pivot, feather, fill, mesh_);
        // The bounds take in the soft outer ring too; an empty mesh gets a point at the origin.
        mesh_.boundsMin = mesh_.boundsMax = mesh_.positions.empty() ? Vec2(0, 0) : mesh_.positions.front();
        for (const Vec2& p : mesh_.positions) {
            mesh_.boundsMin = glm::min(mesh_.boundsMin, p);
            mesh_.boundsMax = glm::max(mesh_.boundsMax, p);
        }
        valid_ = true;
        ++version_;
        size_ = size;
        pivot_ = pivot;
        ppu_ = pixelsPerUnit;
        fill_ = fill;
    }
    return mesh_;
}

void emitMesh(DrawList& list, const Mesh& mesh, const Affine2& toPixels, const Color& tint) {
    if (mesh.indices.empty()) return;
    list.setTexture(nullptr);
    // Mesh indices count from 0, so they are shifted by the list's next index, read before any
    // vertex goes in: with a base of 100, index 3 becomes 103.
    const int base = list.nextIndex();
    const bool plainTint = tint == Color::white();
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Color& m = mesh.colors[i];
        Color c = plainTint ? m : mesh.tinted[i] ? m * tint : m.withAlpha(m.a * tint.a);
        list.vertex(toPixels.apply(mesh.positions[i]), DrawList::toSDL(c));
    }
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        list.triangle(base + mesh.indices[i], base + mesh.indices[i + 1], base + mesh.indices[i + 2]);
}

} // namespace wd
