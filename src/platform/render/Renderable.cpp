/*
 * Keeps the list of enabled renderables, tests whether a mapped box can reach the view, and caches
 * world maps. The list holds raw pointers, put in by onEnable and taken out by onDisable.
 */
#include "platform/render/Renderable.h"

#include "platform/core/GameObject.h"

#include <algorithm>

namespace wd {

namespace {
std::vector<Renderable*>& registry() {
    static std::vector<Renderable*> list;
    return list;
}
uint64_t gSerial = 0;
} // namespace

bool DrawContext::mayShow(const Affine2& toPixels, Vec2 lo, Vec2 hi) const {
    // All four corners are mapped, since under a rotation any of them may be the extreme one.
    const Vec2 corners[] = {toPixels.apply(lo), toPixels.apply(Vec2(hi.x, lo.y)), toPixels.apply(hi),
                            toPixels.apply(Vec2(lo.x, hi.y))};
    Vec2 a = corners[0], b = corners[0];
    for (const Vec2& c : corners) a = glm::min(a, c), b = glm::max(b, c);
    // A pixel of slack for soft edges.
    return b.x >= viewMin.x - 1 && a.x <= viewMax.x + 1 && b.y >= viewMin.y - 1 && a.y <= viewMax.y + 1;
}

Renderable::Renderable() : serial_(++gSerial) {}

const std::vector<Renderable*>& Renderable::all() { return registry(); }

void Renderable::onEnable() { registry().push_back(this); }
void Renderable::onDisable() {
    auto& r = registry();
    auto it = std::find(r.begin(), r.end(), this);
    if (it != r.end()) {
        *it = r.back();
        r.pop_back();
    }
}

const Affine2& Renderable::worldMap() {
    uint64_t v = transform().version();
    if (v != mapVersion_) {
        map_ = Affine2::of(transform());
        mapVersion_ = v;
    }
    return map_;
}

} // namespace wd
