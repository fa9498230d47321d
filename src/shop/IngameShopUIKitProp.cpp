/*
 * Runs the picker for kits and props in one panel. build() makes it once and hides it; Open()
 * fills it with tiles for the kind asked and remembers the placer a prop is meant for. A tap goes
 * through Tap(), which buys a locked item, or uses an owned one and closes. Tiles live only
 * between Open() and Close(), while the coin listener stays until onDestroy().
 */
#include "shop/IngameShopUIKitProp.h"

#include "common/Hook.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/IIngameCamera.h"
#include "core/Level.h"
#include "core/PropPlacer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "shop/ShopPanel.h"

IngameShopUIKitProp* IngameShopUIKitProp::build(wd::Transform* root) {
    ShopPanel shell = ShopPanel::build(root, "KitPropPicker", {880, 520}, 840, 4, [] {});
    auto* picker = shell.panel->gameObject().addComponent<IngameShopUIKitProp>();
    picker->banner = shell.title;
    picker->grid = &shell.gridObject->transform();
    if (auto* close = shell.panel->gameObject().transform().find("CloseButton"))
        close->gameObject().getComponent<wd::Button>()->clicked.add([picker] { picker->Close(); });
    shell.panel->gameObject().setActive(false);
    return picker;
}

namespace {
// A level may offer only some props in its placers.
bool levelAllows(int32_t propId) {
    GameController* gc = GameController::instance();
    Level* level = gc ? gc->currentLevel.get() : nullptr;
    // With no level loaded, or no game controller, nothing is held back.
    return !level || level->allowsProp(propId);
}
} // namespace

void IngameShopUIKitProp::Open(SHOP_TYPE type, PropPlacer* forPlacer) {
    kind = type;
    placer.reset(forPlacer);
    gameObject().setActive(true);
    if (banner) banner->setText(GameFlowData::Text(type == SHOP_TYPE::KIT ? "selectkit" : "selectprop"));
    for (ShopTile& t : tiles)
        if (t.button) t.button->gameObject().destroy();
    tiles.clear();
    const GameFlowData* hub = GameFlowData::gInstance();
    tiles.push_back(ShopTile::build(grid, kind, nullptr, false));
    if (hub)
        for (const auto& item : kind == SHOP_TYPE::KIT ? hub->kitPoolPrefab : hub->propPoolPrefab)
            if (item && (kind == SHOP_TYPE::KIT || levelAllows(item->id)))
                tiles.push_back(ShopTile::build(grid, kind, item.get(), false));
    for (ShopTile& t : tiles) {
        // The id is copied into the listener, since a reference to the tile would dangle once the
        // vector is cleared.
        const int32_t id = t.id;
        t.button->clicked.add([this, id] { Tap(id); });
    }
    // coinListener_ is 0 until the first registration, so reopening does not add a second
    // listener. Between openings it fires on an empty tile list.
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance(); profile && !coinListener_)
        coinListener_ = profile->OnCoinChange.add([this](int64_t, int64_t) { refresh(); });
    refresh();
    if (auto* g = grid ? grid->gameObject().getComponent<wd::Grid>() : nullptr) g->reposition();
}

void IngameShopUIKitProp::refresh() {
    GameController* gc = GameController::instance();
    for (const ShopTile& t : tiles) {
        // Only a kit can be marked as in use; prop tiles never are.
        const bool inUse = kind == SHOP_TYPE::KIT ? gc && gc->lastKitID == t.id : false;
        t.refresh(isItemOwned(kind, t.id), inUse, 0);
    }
}

void IngameShopUIKitProp::Tap(int32_t id) {
    GameController* gc = GameController::instance();
    const ShopTile* tile = nullptr;
    for (const ShopTile& t : tiles)
        if (t.id == id) tile = &t;
    if (!tile || !gc) return;
    // A locked item takes two taps: the first buys it and leaves the picker open, the next one
    // uses it.
    if (!isItemOwned(kind, id)) {
        if (tile->eventOnly) return;
        PlayerPersistentData* profile = PlayerPersistentData::gInstance();
        if (!profile || !profile->buyItem(tile->price, itemIdentifier(kind, id))) return; // not enough coins: nothing
        refresh();
        return;
    }
    // A prop whose placer is gone by now is not placed, but the picker still closes.
    if (kind == SHOP_TYPE::KIT) gc->createKit(id);
    else if (PropPlacer* p = placer.get()) gc->placeProp(id, p);
    Close();
}

void IngameShopUIKitProp::Close() {
    for (ShopTile& t : tiles)
        if (t.button) t.button->gameObject().destroy();
    tiles.clear();
    gameObject().setActive(false);
    // The camera is told that placing is over and put back to the map view even when the picker is
    // closed without a choice.
    if (kind == SHOP_TYPE::PROP)
        if (auto* camera = Hook<IIngameCamera>::get()) {
            camera->DonePlaceProp();
            camera->setMapView(true);
        }
}

// The listener captures this, so it has to be removed before the component goes.
void IngameShopUIKitProp::onDestroy() {
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance(); profile && coinListener_)
        profile->OnCoinChange.remove(coinListener_);
}
