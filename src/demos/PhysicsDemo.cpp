/*
 * Shows the bare physics scene by giving its colliders something to draw. It makes sure a physics
 * world exists, sets up a camera, builds the bodies and then searches the scene by collider type,
 * adding a matching shape or line to each object found. Drawing has to come after building,
 * because only colliders already in the scene are found.
 */
#include "demos/PhysicsDemo.h"

#include "demos/DemoRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "demos/PhysicsDemoObjects.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

using namespace wd;

namespace {

// The first match wins, so the order matters: anything without a body is grey, then wheels, then
// left limbs in a darker orange than the rest of the doll, and green for what remains.
Color colourFor(const Collider& c) {
    if (!c.attachedRigidbody()) return Color::bytes(75, 76, 78);
    const std::string& n = c.gameObject().name();
    if (n.find("Wheel") != std::string::npos) return Color::bytes(40, 40, 44);
    if (n.find("Left") != std::string::npos) return Color::bytes(227, 113, 21);
    if (c.transform().parent() && c.transform().parent()->gameObject().name() == "Doll") return Color::bytes(245, 160, 60);
    return Color::bytes(50, 187, 143);
}

void drawOn(Collider& c, ShapeStyle style, Vec2 size, int order) {
    auto* s = c.gameObject().addComponent<SpriteRenderer>();
    s->setShape(std::move(style));
    s->setSize(size);
    s->color = colourFor(c);
    s->sortingOrder = order;
}

} // namespace

void buildPhysicsDemoScene(DemoContext& context) {
    // An engine that already has a physics world keeps it; a second one is not added.
    if (!context.engine.findSystem<PhysicsWorld>()) context.engine.emplaceSystem<PhysicsWorld>();
    GameObject* camObject = GameObject::create("Main Camera");
    camObject->setTag("MainCamera");
    camObject->transform().setPosition(Vec3(10, 6, -10));
    camObject->addComponent<Camera>()->orthographicSize = 13;

    buildPhysicsDemo();
    for (auto* c : context.engine.scene().findObjectsOfType<BoxCollider>()) drawOn(*c, ShapeStyle::rect(), Vec2(c->size()), 5);
    for (auto* c : context.engine.scene().findObjectsOfType<CircleCollider>())
        drawOn(*c, ShapeStyle::ellipse(), Vec2(c->radius() * 2), 6);
    // Direction 0 is a capsule lying along x, so its height becomes the drawn width.
    for (auto* c : context.engine.scene().findObjectsOfType<CapsuleCollider>())
        drawOn(*c, ShapeStyle::capsule(),
               c->direction() == 0 ? Vec2(c->height(), c->radius() * 2) : Vec2(c->radius() * 2, c->height()), 7);
    for (auto* c : context.engine.scene().findObjectsOfType<EdgeCollider>()) {
        auto* line = c->gameObject().addComponent<LineRenderer>();
        for (const Vec2& p : c->points()) line->points.push_back(Vec3(p, 0));
        // The points are copied in the collider's own coordinates, so the line must follow the
        // object's transform; read as world positions they would miss the stairs.
        line->useWorldSpace = false;
        line->width = 0.15f;
        line->color = Color::bytes(75, 76, 78);
    }
}
