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
