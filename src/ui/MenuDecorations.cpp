/*
 * Scatters a handful of translucent shapes over one layer and dresses them in the player's chosen
 * element. build() creates the shapes and styles them at once, so they look right before start()
 * runs; start() then subscribes, and a later choice restyles the same objects in place.
 */
#include "ui/MenuDecorations.h"

#include "core/CustomizeManager.h"
#include "core/RandomHexagon.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Where the shapes float (before scaling), how large, and the turn each takes when the sample turns.
const struct {
    wd::Vec2 at;
    float size;
    float turn;
} kSpots[] = {{{-8.5f, 3.2f}, 1.6f, 15}, {{-3.5f, 4.6f}, 0.9f, 50}, {{1.5f, 2.4f}, 1.2f, 30},
              {{6.0f, 4.2f}, 1.8f, 75},  {{9.5f, 1.6f}, 0.8f, 10},  {{-11.5f, 0.8f}, 1.0f, 60}};

} // namespace

MenuDecorations* MenuDecorations::build(float k) {
    wd::GameObject* layer = wd::GameObject::create("Decorations");
    for (const auto& spot : kSpots) {
        wd::GameObject* shape = wd::GameObject::create("Decoration", &layer->transform());
        // Place and size scale together: with k = 2 the first spot moves from (-8.5, 3.2) to (-17,
        // 6.4) and its size grows from 1.6 to 3.2.
        shape->transform().setLocalPosition(wd::Vec3(spot.at * k, 0));
        auto* sprite = shape->addComponent<wd::SpriteRenderer>();
        sprite->setSize(wd::Vec2(spot.size * k));
        sprite->color = wd::Color(1, 1, 1, 0.22f);
        sprite->sortingOrder = -60; // behind the hills
    }
    auto* decorations = layer->addComponent<MenuDecorations>();
    decorations->ApplyElement();
    return decorations;
}

void MenuDecorations::start() {
    listener_ = CustomizeManager::onChangeElement.add([this] { ApplyElement(); });
    listening_ = true;
}

void MenuDecorations::onDestroy() {
    if (listening_) CustomizeManager::onChangeElement.remove(listener_);
}

void MenuDecorations::ApplyElement() {
    const Element element = CustomizeManager::element();
    size_t i = 0;
    for (wd::Transform* child : transform().children()) {
        auto* sprite = child->gameObject().getComponent<wd::SpriteRenderer>();
        // The index advances only for styled children, so their order must stay that of kSpots for
        // each to get its own turn.
        if (!sprite || i >= std::size(kSpots)) continue;
        wd::ShapeStyle style = RandomHexagon::elementShape(element.sprite);
        // Polygon points are drawn as given: size them to the shape.
        for (wd::Vec2& point : style.points) point *= sprite->size();
        style.withOutline(sprite->size().x * 0.05f, wd::Color(1, 1, 1, 0.35f));
        sprite->setShape(style);
        // The zero is written out to clear the turn left by an earlier element.
        child->setLocalAngleZ(element.isRotate ? kSpots[i].turn : 0.0f);
        ++i;
    }
}
