/*
 * Converts between screen pixels, UI units and render-target pixels, with every conversion built
 * on scale(). Enabled roots are kept in a shared list. Both logicalHeight and the target's sizes
 * must be above zero, since they end up as divisors.
 */
#include "platform/ui/UIRoot.h"

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"

#include <algorithm>

namespace wd {

namespace {
std::vector<UIRoot*>& registry() {
    static std::vector<UIRoot*> roots;
    return roots;
}
} // namespace

UIRoot* UIRoot::create(const std::string& name) { return GameObject::create(name)->addComponent<UIRoot>(); }
const std::vector<UIRoot*>& UIRoot::all() { return registry(); }
void UIRoot::onEnable() { registry().push_back(this); }
void UIRoot::onDisable() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

float UIRoot::scale(int w, int h) const {
    const float byHeight = float(h) / logicalHeight;
    // The smaller scale wins. At 1024 x 768, height gives 1.067 and width 0.931, so the view
    // becomes 1100 x 825 units.
    return minLogicalWidth > 0 ? std::min(byHeight, float(w) / minLogicalWidth) : byHeight;
}

Vec2 UIRoot::logicalSize(int w, int h) const { return Vec2(float(w), float(h)) / scale(w, h); }
Vec2 UIRoot::logicalSize() const { return logicalSize(Screen::width(), Screen::height()); }

Vec2 UIRoot::screenToUI(Vec2 s) const {
    float k = scale(Screen::width(), Screen::height());
    return Vec2((s.x - float(Screen::width()) * 0.5f) / k, (s.y - float(Screen::height()) * 0.5f) / k);
}

Vec2 UIRoot::uiToScreen(Vec2 ui) const {
    float k = scale(Screen::width(), Screen::height());
    return Vec2(float(Screen::width()) * 0.5f + ui.x * k, float(Screen::height()) * 0.5f + ui.y * k);
}

Affine2 UIRoot::uiToTargetPixels(int w, int h) const {
    float k = scale(w, h);
    // The y axis is negated because target rows count downwards: at 1280 x 720, UI y = 360 lands
    // on row 0.
    return Affine2{Vec2(float(w) * 0.5f, float(h) * 0.5f), Vec2(k, 0), Vec2(0, -k)};
}

} // namespace wd
