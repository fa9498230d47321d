/*
 * Shows the row of props for a tapped slot and carries out the pick. start() registers the
 * component as the IIngameShop, whose Open() builds the buttons; each button calls Pick(), which
 * fills or empties the slot and closes the list. chosen_ marks an open list: update() hides the
 * hint while it is set and closes the list when the placing state ends.
 */
#include "ui/IngamePropList.h"

#include "common/Hook.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/Level.h"
#include "core/PropPlacer.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIBuilder.h"

#include <cstdlib>

namespace {

wd::Transform* anchored(wd::Transform* parent, const char* name, wd::UIAnchor::Side side, wd::Vec2 offset) {
    wd::GameObject* holder = wd::GameObject::create(name, parent);
    auto* anchor = holder->addComponent<wd::UIAnchor>();
    anchor->side = side;
    anchor->offset = offset;
    return &holder->transform();
}

} // namespace

IngamePropList* IngamePropList::create(GameController* gc, wd::Transform* uiRoot) {
    auto* self = wd::GameObject::create("IngamePropList", uiRoot)->addComponent<IngamePropList>();
    self->gc_ = gc;
    wd::Transform* hintAt = anchored(uiRoot, "PropsHintAnchor", wd::UIAnchor::Side::Top, {0, -110});
    self->hint_ = wd::UIBuilder::label(hintAt, "PropsHint", "Tap a slot to put a prop in it", wd::Theme::current().headingSize);
    self->hint_->effect = wd::TextEffect::Shadow;
    self->list_ = wd::GameObject::create("PropChoices", anchored(uiRoot, "ChoicesAnchor", wd::UIAnchor::Side::Bottom, {0, 240}));
    return self;
}

void IngamePropList::start() {
    Hook<IIngameShop>::set(this);
    // WRECKDOLL_PROPS=open opens the placing view by itself, =pick also taps the first placer
    // (for screenshots, like WRECKDOLL_AUTOLAUNCH).
    if (const char* mode = std::getenv("WRECKDOLL_PROPS"); mode && *mode) startRoutine(openByItself(std::string(mode) == "pick"));
}

wd::Routine IngamePropList::openByItself(bool pick) {
    co_await wd::realSeconds(0.5);
    // The state is read after the wait, so a run that has already left PREGAME_READY is not
    // disturbed.
    if (!gc_ || gc_->State() != GAMESTATE::PREGAME_READY) co_return;
    gc_->selectProps();
    co_await wd::realSeconds(1.5);
    if (Level* level = gc_->currentLevel.get(); pick && level && !level->placers.empty()) level->placers[0]->Choose();
}

// Without this the hook would go on pointing at a destroyed component.
void IngamePropList::onDestroy() { Hook<IIngameShop>::clear(this); }

void IngamePropList::update() {
    const GAMESTATE state = gc_ ? gc_->State() : GAMESTATE::JUST_LOADED;
    Level* level = gc_ ? gc_->currentLevel.get() : nullptr;
    const bool placing = state == GAMESTATE::PREGAME_PROPS && level;
    hint_->gameObject().parent()->setActive(placing && !chosen_);
    if (!placing && chosen_) closeList();
}

void IngamePropList::Open(SHOP_TYPE type, PropPlacer* placer) {
    if (type != SHOP_TYPE::PROP || !placer) {
        wd::Log::info(std::string("The in-game list of ") + toString(type) + " is not in this scene");
        return;
    }
    // Has to come before the new placer is stored, because it resets chosen_. It also removes the
    // old buttons, so tapping another slot replaces the row instead of adding a second one.
    closeList();
    chosen_.reset(placer);
    GameFlowData* hub = GameFlowData::gInstance();
    Level* level = gc_ ? gc_->currentLevel.get() : nullptr;
    if (!hub || !level) return;
    const wd::Vec2 size{190, 64};
    std::vector<std::pair<int, std::string>> offered;
    for (const auto& prop : hub->propPoolPrefab)
        if (prop && level->allowsProp(prop->id)) offered.push_back({prop->id, prop->itemName});
    offered.push_back({-1, "Empty"});
    const float spacing = size.x + 16;
    // Centres the row. Three props and Empty make 4 buttons with a spacing of 190 + 16 = 206, so x
    // starts at -309 and goes on to -103, 103 and 309. Empty is in the list even when no prop is
    // allowed, so size() - 1 cannot wrap below zero.
    float x = -spacing * float(offered.size() - 1) * 0.5f;
    for (auto& [id, name] : offered) {
        wd::Button* b = wd::UIBuilder::button(&list_->transform(), "Choice" + std::to_string(id), name, size, id >= 0);
        b->gameObject().transform().setLocalPosition({x, 0, 0});
        x += spacing;
        // The id is copied into the callback, since `offered` is gone by the time of a click.
        b->clicked.add([this, id = id] { Pick(id); });
        choices_.push_back(b);
    }
}

void IngamePropList::Pick(int propId) {
    PropPlacer* placer = chosen_.get();
    if (placer && gc_) {
        if (propId >= 0) gc_->placeProp(propId, placer);
        else placer->PlaceProp(nullptr); // empties the slot and brings the overview back
    }
    closeList();
}

// Also works with no list open. The button pointers are raw, so the vector is cleared together
// with destroying them.
void IngamePropList::closeList() {
    chosen_.reset();
    for (wd::Button* b : choices_) b->gameObject().destroy();
    choices_.clear();
}
