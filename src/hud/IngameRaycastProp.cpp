#include "hud/IngameRaycastProp.h"

#include "core/PropPlacer.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/UISystem.h"

PropPlacer* IngameRaycastProp::InteractScreen(wd::Vec2 screenPoint) {
    wd::Camera* camera = wd::Camera::main();
    wd::PhysicsWorld* world = wd::PhysicsWorld::current();
    if (!camera || !world) return nullptr;
    // The world is flat: a ray along the view axis meets what lies under the point.
    const wd::Vec3 at = camera->screenToWorldPoint(wd::Vec3(screenPoint, 0));
    for (wd::Collider* hit : world->overlapCircle(wd::Vec3(at.x, at.y, 0), 0.05f, propPlacerMask, wd::QueryTriggers::Collide))
        if (auto* placer = hit->gameObject().getComponentInParent<PropPlacer>()) {
            placer->Choose();
            return placer;
        }
    return nullptr;
}

void IngameRaycastProp::update() {
    // A tap is a press let go: the mouse button or a finger. A tap on a button is the button's.
    auto tap = [this](wd::Vec2 at) {
        wd::UISystem* ui = wd::UISystem::current();
        if (!ui || !ui->hitTest(at)) InteractScreen(at);
    };
    if (wd::Input::getMouseButtonUp(0)) {
        tap(wd::Input::mousePosition());
        return;
    }
    for (int i = 0; i < wd::Input::touchCount(); ++i) {
        const wd::Touch t = wd::Input::getTouch(i);
        if (t.phase == wd::TouchPhase::Ended && !t.fromMouse) tap(t.position);
    }
}
