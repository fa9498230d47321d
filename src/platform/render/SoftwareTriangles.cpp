#include "platform/render/SoftwareTriangles.h"

#include <algorithm>
#include <cmath>

namespace wd {

namespace {

// SDL's software renderer places a vertex on the whole pixel its position truncates to; the same
// points here keep every edge where SDL draws it.
struct Point {
    double x, y;
};
constexpr double kFarthest = 1 << 24; // beyond this the truncation is not SDL's any more
bool toPoint(const SDL_Vertex& v, Point& p) {
    if (!(std::fabs(v.position.x) < kFarthest && std::fabs(v.position.y) < kFarthest)) return false;
    p = Point{double(int(v.position.x)), double(int(v.position.y))};
    return true;
}
double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
// SDL's top-left rule: whether a pixel centred exactly on the edge a→b of a triangle turning
// clockwise (on the screen, y down) or not is the triangle's.
bool topLeft(Point a, Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The pixel box of points within `bounds`.
SDL_Rect boxOf(const Point* p, int n, const SDL_Rect& bounds) {
    double x0 = p[0].x, y0 = p[0].y, x1 = x0, y1 = y0;
    for (int i = 1; i < n; ++i)
        x0 = std::min(x0, p[i].x), y0 = std::min(y0, p[i].y), x1 = std::max(x1, p[i].x), y1 = std::max(y1, p[i].y);
    return intersect(SDL_Rect{int(x0), int(y0), int(x1 - x0) + 1, int(y1 - y0) + 1}, bounds);
}

double channel(const SDL_Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : c.b; }
Uint8 toByte(double v) { return Uint8(std::clamp(std::lround(v), 0L, 255L)); }

// A colour that changes linearly from one row to another, from `top`'s at y0 to `bottom`'s at y1.
struct RowColors {
    double y0, y1;
    SDL_Color top, bottom;
    double at(int i, double y) const {
        return y1 == y0 ? channel(top, i) : channel(top, i) + (channel(bottom, i) - channel(top, i)) * (y - y0) / (y1 - y0);
    }
    SDL_Color at(double y) const { return SDL_Color{toByte(at(0, y)), toByte(at(1, y)), toByte(at(2, y)), 255}; }
    // Within the rounding of a vertex's colour to bytes.
    bool matches(double y, const SDL_Color& c) const {
        for (int i = 0; i < 3; ++i)
            if (std::fabs(at(i, y) - channel(c, i)) > 1.25) return false;
        return true;
    }
};

} // namespace

int SoftwareTriangles::closedFan(const int* indices, int triangles, int first) const {
    const int* t = indices + 3 * first;
    const int centre = t[0];
    int n = 1;
    while (first + n < triangles && t[3 * n] == centre && t[3 * n + 1] == t[3 * (n - 1) + 2]) ++n;
    // Closed: the last triangle ends where the first began.
    return n >= 3 && t[3 * (n - 1) + 2] == t[1] ? n : 0;
}

bool SoftwareTriangles::fillFan(SDL_Renderer* renderer, const SDL_Vertex* vertices, const int* indices, int fanTriangles,
                                const SDL_Rect& bounds) {
    thread_local std::vector<Point> ring;
    thread_local std::vector<SDL_Color> colors;
    ring.resize(size_t(fanTriangles));
    colors.resize(size_t(fanTriangles));
    Point centre{};
    const SDL_Vertex& c = vertices[indices[0]];
    if (!toPoint(c, centre) || c.color.a != 255) return false;
    for (int k = 0; k < fanTriangles; ++k) {
        const SDL_Vertex& v = vertices[indices[3 * k + 1]];
        if (!toPoint(v, ring[size_t(k)]) || v.color.a != 255) return false;
        colors[size_t(k)] = v.color;
    }
    // Corners that land on one pixel are one corner (else the turn at them would go unchecked).
    size_t kept = 0;
    for (size_t k = 0; k < ring.size(); ++k) {
        if (kept > 0 && ring[k].x == ring[kept - 1].x && ring[k].y == ring[kept - 1].y) continue;
        ring[kept] = ring[k];
        colors[kept++] = colors[k];
    }
    while (kept > 1 && ring[kept - 1].x == ring[0].x && ring[kept - 1].y == ring[0].y) --kept;
    ring.resize(kept);
    colors.resize(kept);
    const int n = int(kept);
    if (n < 3) return false;
    const SDL_Rect box = boxOf(ring.data(), n, bounds);
    if (box.w * box.h < kSmallestArea) return false;
    // Convex, either way round: then each row crosses the ring in one span.
    int turns = 0;
    for (int k = 0; k < n; ++k) {
        const double turn = cross(ring[size_t(k)], ring[size_t((k + 1) % n)], ring[size_t((k + 2) % n)]);
        const int sign = turn > 0 ? 1 : turn < 0 ? -1 : 0;
        if (sign != 0 && turns != 0 && sign != turns) return false;
        if (sign != 0) turns = sign;
    }
    if (turns == 0) return false;
    // The colour must change only from row to row (one colour, or a vertical gradient): the line
    // through the top and bottom corners' colours has to match every corner and the centre.
    size_t top = 0, bottom = 0;
    for (size_t k = 1; k < ring.size(); ++k) {
        if (ring[k].y < ring[top].y) top = k;
        if (ring[k].y > ring[bottom].y) bottom = k;
    }
    const RowColors rowColors{ring[top].y, ring[bottom].y, colors[top], colors[bottom]};
    if (!rowColors.matches(centre.y, c.color)) return false;
    for (size_t k = 0; k < ring.size(); ++k)
        if (!rowColors.matches(ring[k].y, colors[k])) return false;

    // Each row: the pixels SDL's fan covers. A pixel whose centre lies exactly on the ring is the
    // fan's only on a top or left edge (SDL's rule, so that triangles sharing an edge never both
    // paint it); only the ends of a row can be such pixels.
    const bool clockwise = turns > 0;
    auto covered = [&](int x, int y) {
        const double px = x + 0.5, py = y + 0.5;
        for (int k = 0; k < n; ++k) {
            const Point a = ring[size_t(k)], b = ring[size_t((k + 1) % n)];
            const double w = (clockwise ? 1 : -1) * ((b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x));
            if (w < 0 || (w == 0 && !topLeft(a, b, clockwise))) return false;
        }
        return true;
    };
    rows_.clear();
    rowColors_.clear();
    for (int y = box.y; y < box.y + box.h; ++y) {
        const double yc = y + 0.5;
        double left = 1e300, right = -1e300;
        for (int k = 0; k < n; ++k) {
            const Point a = ring[size_t(k)], b = ring[size_t((k + 1) % n)];
            if (a.y == b.y || yc < std::min(a.y, b.y) || yc > std::max(a.y, b.y)) continue;
            const double x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (left > right) continue;
        int x0 = std::max(box.x, int(std::ceil(left - 0.5 - 1e-6)));
        int x1 = std::min(box.x + box.w - 1, int(std::floor(right - 0.5 + 1e-6)));
        while (x0 <= x1 && !covered(x0, y)) ++x0;
        while (x1 >= x0 && !covered(x1, y)) --x1;
        if (x0 > x1) continue;
        const SDL_Color color = rowColors.at(yc);
        if (!rows_.empty()) {
            SDL_Rect& last = rows_.back();
            const SDL_Color& lastColor = rowColors_.back();
            if (last.x == x0 && last.w == x1 - x0 + 1 && last.y + last.h == y && lastColor.r == color.r &&
                lastColor.g == color.g && lastColor.b == color.b) {
                ++last.h;
                continue;
            }
        }
        rows_.push_back(SDL_Rect{x0, y, x1 - x0 + 1, 1});
        rowColors_.push_back(color);
    }
    // Opaque rows replace what is under them: a plain fill, no blending.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // One call for each run of rows in one colour (a slope's rows differ only in width).
    for (size_t i = 0, end = 0; i < rows_.size(); i = end) {
        const SDL_Color& c = rowColors_[i];
        for (end = i + 1; end < rows_.size() && rowColors_[end].r == c.r && rowColors_[end].g == c.g && rowColors_[end].b == c.b;)
            ++end;
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        SDL_RenderFillRects(renderer, &rows_[i], int(end - i));
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

bool SoftwareTriangles::sparse(const SDL_Vertex* vertices, const int* triangle, const SDL_Rect& bounds) {
    Point p[3];
    for (int k = 0; k < 3; ++k)
        if (!toPoint(vertices[triangle[k]], p[k])) return false;
    const SDL_Rect box = boxOf(p, 3, bounds);
    const double boxArea = double(box.w) * double(box.h);
    return boxArea >= kSmallestArea && std::fabs(cross(p[0], p[1], p[2])) * 0.5 < boxArea / 4;
}

void SoftwareTriangles::drawBanded(SDL_Renderer* renderer, const SDL_Vertex* vertices, const int* triangle,
                                   const SDL_Rect& bounds, const SDL_Rect& clip, bool clipped, bool opaque) {
    if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    const SDL_Vertex corners[3] = {vertices[triangle[0]], vertices[triangle[1]], vertices[triangle[2]]};
    Point p[3];
    for (int k = 0; k < 3; ++k) toPoint(corners[k], p[k]);
    const SDL_Rect box = boxOf(p, 3, bounds);
    // More bands waste fewer pixels but cost a call each: about one band per 1,024 pixels of box.
    const int bands = std::clamp(int(std::lround(std::sqrt(double(box.w) * double(box.h) / 1024.0))), 1, std::max(1, box.h));
    const int rowsPerBand = (box.h + bands - 1) / bands;
    for (int y0 = box.y; y0 < box.y + box.h; y0 += rowsPerBand) {
        const double top = y0, bottom = std::min(box.y + box.h, y0 + rowsPerBand);
        // Where the triangle lies within these rows: its corners there and its edges' crossings.
        double left = 1e300, right = -1e300;
        for (int k = 0; k < 3; ++k) {
            const Point a = p[k], b = p[(k + 1) % 3];
            if (a.y >= top && a.y <= bottom) left = std::min(left, a.x), right = std::max(right, a.x);
            for (double y : {top, bottom}) {
                if (a.y == b.y || y < std::min(a.y, b.y) || y > std::max(a.y, b.y)) continue;
                const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                left = std::min(left, x), right = std::max(right, x);
            }
        }
        if (left > right) continue;
        // A pixel's slack either side: SDL decides the pixels, the band only keeps it from the rest.
        const int x0 = int(std::floor(left)) - 2;
        const SDL_Rect band = intersect(SDL_Rect{x0, y0, int(std::ceil(right)) + 3 - x0, int(bottom - top)}, box);
        if (band.w <= 0 || band.h <= 0) continue;
        SDL_RenderSetClipRect(renderer, &band);
        SDL_RenderGeometry(renderer, nullptr, corners, 3, nullptr, 0);
    }
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SoftwareTriangles::draw(SDL_Renderer* renderer, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount, const SDL_Rect& clip, bool clipped) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const SDL_Rect bounds = clipped ? intersect(clip, SDL_Rect{0, 0, w, h}) : SDL_Rect{0, 0, w, h};
    const int triangles = indexCount / 3;
    // Triangles go to SDL in runs of one kind: opaque ones replace what is under them, so they are
    // drawn without blending (SDL blends every triangle through a scratch picture of its box).
    int run = 0; // the first triangle not yet handed to SDL
    bool runOpaque = false;
    auto drawRun = [&](int end) {
        if (end <= run) return;
        if (runOpaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer, nullptr, vertices, vertexCount, indices + 3 * run, 3 * (end - run));
        if (runOpaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        run = end;
    };
    auto opaque = [&](int t) {
        const int* i = indices + 3 * t;
        return (vertices[i[0]].color.a & vertices[i[1]].color.a & vertices[i[2]].color.a) == 255;
    };
    int fanEnd = 0; // triangles before this belong to a fan already looked at
    for (int t = 0; t < triangles;) {
        if (t >= fanEnd) {
            const int fan = closedFan(indices, triangles, t);
            if (fan > 0) {
                // Drawn as rows, or else triangle by triangle like any other.
                fanEnd = t + fan;
                drawRun(t);
                if (fillFan(renderer, vertices, indices + 3 * t, fan, bounds)) {
                    run = t = fanEnd;
                    continue;
                }
            }
        }
        if (sparse(vertices, indices + 3 * t, bounds)) {
            drawRun(t);
            drawBanded(renderer, vertices, indices + 3 * t, bounds, clip, clipped, opaque(t));
            run = ++t;
            continue;
        }
        if (opaque(t) != runOpaque) {
            drawRun(t);
            runOpaque = !runOpaque;
        }
        ++t;
    }
    drawRun(triangles);
}

} // namespace wd
