/*
 * Keeps a list of the enabled anchors and places an anchor relative to the centre of its UIRoot's
 * logical area. all() returns the live list, so enabling or disabling an anchor while walking it
 * invalidates the iteration.
 */
#include "platform/ui/UIAnchor.h"

#include "platform/core/GameObject.h"
#include "platform/render/Affine2.h"
#include "platform/ui/UIRoot.h"

#include <algorithm>

namespace wd {

namespace {
std::vector<UIAnchor*>& registry() {
    static std::vector<UIAnchor*> anchors;
    return anchors;
}
} // namespace

const std::vector<UIAnchor*>& UIAnchor::all() { return registry(); }
void UIAnchor::onEnable() {
    registry().push_back(this);
    apply();
}
void UIAnchor::onDisable() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void UIAnchor::apply() {
    UIRoot* root = getComponentInParent<UIRoot>();
    if (!root) return;
    Vec2 half = root->logicalSize() * 0.5f;
    // The order of Side matters, as it is read as rows of three: TopRight is 2, giving column 2
    // (fx = 1) and row 0 (fy = 1).
    int s = int(side);
    float fx = float(s % 3) - 1.0f; // -1 left, 0 centre, +1 right
    float fy = 1.0f - float(s / 3); // +1 top, 0 middle, -1 bottom
    Vec2 target(fx * half.x + offset.x, fy * half.y + offset.y);
    Transform* parent = transform().parent();
    Vec2 local = parent ? Affine2::of(*parent).inverse().apply(target) : target;
    Vec3 p = transform().localPosition();
    if (std::abs(p.x - local.x) > 1e-4f || std::abs(p.y - local.y) > 1e-4f) transform().setLocalPosition(Vec3(local, p.z));
}

} // namespace wd
