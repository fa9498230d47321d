/*
 * Keeps the enabled cameras in one shared list, in the order they were enabled, and converts
 * points between world, viewport and screen. The conversions use the camera's position but not its
 * rotation, and take pixel sizes from the target override when one is set, else from the screen.
 * screenToWorldPoint goes through viewportToWorldPoint; worldToScreenPoint does the reverse in one
 * step.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"

#include <algorithm>

namespace wd {

namespace {
std::vector<Camera*>& registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : registry()) {
        if (c->gameObject().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// This is the live list: enabling or disabling a camera while looping over it invalidates the
// iterators.
const std::vector<Camera*>& Camera::all() { return registry(); }

void Camera::onEnable() { registry().push_back(this); }
void Camera::onDisable() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

int Camera::targetWidth() const { return targetOverride_ ? targetOverride_->first : Screen::width(); }
int Camera::targetHeight() const { return targetOverride_ ? targetOverride_->second : Screen::height(); }

float Camera::aspect() const {
    float h = pixelHeight();
    return h > 0 ? pixelWidth() / h : 1.0f;
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
    Vec3 p = transform().position();
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect();
    return Vec3(p.x + (v.x - 0.5f) * 2.0f * halfW, p.y + (v.y - 0.5f) * 2.0f * halfH, p.z + v.z);
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
    // The minimum of one pixel avoids dividing by zero for an empty viewport. On a target 800
    // wide, with viewport x and width 0.5, screen x 600 gives (600 - 400) / 400 = 0.5, the
    // viewport's middle.
    float vx = (s.x - viewport.x * float(targetWidth())) / std::max(1.0f, pixelWidth());
    float vy = (s.y - viewport.y * float(targetHeight())) / std::max(1.0f, pixelHeight());
    return viewportToWorldPoint(Vec3(vx, vy, s.z));
}

Vec3 Camera::worldToScreenPoint(Vec3 w) const {
    Vec3 p = transform().position();
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect();
    float vx = (w.x - p.x) / (2.0f * halfW) + 0.5f;
    float vy = (w.y - p.y) / (2.0f * halfH) + 0.5f;
    return Vec3(viewport.x * float(targetWidth()) + vx * pixelWidth(), viewport.y * float(targetHeight()) + vy * pixelHeight(),
                w.z - p.z);
}

std::pair<Vec2, Vec2> Camera::worldBounds() const {
    Vec3 lo = viewportToWorldPoint(Vec3(0, 0, 0));
    Vec3 hi = viewportToWorldPoint(Vec3(1, 1, 0));
    return {Vec2(lo), Vec2(hi)};
}

Affine2 Camera::worldToTargetPixels() const {
    Vec3 p = transform().position();
    float ppu = pixelsPerUnit();
    float th = float(targetHeight());
    // Screen point (bottom-left origin) then flipped to the top-left origin of SDL.
    float sx0 = viewport.x * float(targetWidth()) + 0.5f * pixelWidth() - p.x * ppu;
    float sy0 = viewport.y * th + 0.5f * pixelHeight() - p.y * ppu;
    // One scale serves both axes because the visible width follows the viewport's aspect. With a
    // full viewport 600 high, size 5 and the camera at y 0, ppu is 60 and world y 1 lands at 600 -
    // 300 - 60 = 240.
    return Affine2{Vec2(sx0, th - sy0), Vec2(ppu, 0), Vec2(0, -ppu)};
}

} // namespace wd
