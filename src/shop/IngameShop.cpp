/*
 * Shows one of two picker panels during the preparation of a run and closes them once it launches.
 * create builds the UI root and both panels, while start and onDestroy register and withdraw the
 * shop as the IIngameShop hook. The panels' active flags are the record of what is open, so a
 * panel may close itself without telling the shop.
 */
#include "shop/IngameShop.h"

#include "common/Hook.h"
#include "core/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UIRoot.h"
#include "shop/IngameShopUIKitProp.h"
#include "shop/IngameShopUIVehicleDoll.h"

namespace {

void buildPanels(IngameShop& shop, wd::Transform* root);

} // namespace

IngameShop* IngameShop::create() {
    wd::UIRoot* root = wd::UIRoot::create("IngameShopUI");
    auto* shop = root->gameObject().addComponent<IngameShop>();
    buildPanels(*shop, &root->transform());
    return shop;
}

void IngameShop::start() { Hook<IIngameShop>::set(this); }

void IngameShop::onDestroy() { Hook<IIngameShop>::clear(this); }

bool IngameShop::isOpen() const {
    return (vehicleDoll && vehicleDoll->gameObject().activeSelf()) || (kitProp && kitProp->gameObject().activeSelf());
}

// Stays true for the rest of the frame in which closeAll shut a panel, so other code that handles
// the same Escape press in that frame can tell that the shop has used it.
bool IngameShop::IsOpen() const { return isOpen() || closedAtFrame_ == wd::Time::frameCount(); }

void IngameShop::closeAll() {
    // Must come before the panels close, because isOpen would read false afterwards.
    if (isOpen()) closedAtFrame_ = wd::Time::frameCount();
    if (vehicleDoll && vehicleDoll->gameObject().activeSelf()) vehicleDoll->Close();
    if (kitProp && kitProp->gameObject().activeSelf()) kitProp->Close();
}

void IngameShop::Open(SHOP_TYPE type, PropPlacer* placer) {
    // Runs even when the same panel is wanted again, so its closing steps finish before Open fills
    // it with new contents.
    closeAll();
    if (type == SHOP_TYPE::DOLL || type == SHOP_TYPE::VEHICLE) {
        if (vehicleDoll) vehicleDoll->Open(type);
    } else if (type == SHOP_TYPE::KIT || type == SHOP_TYPE::PROP) {
        if (kitProp) kitProp->Open(type, placer);
    }
}

void IngameShop::update() {
    if (!isOpen()) return;
    // A picker belongs to the time before launch; Escape (or B) closes it.
    const GameController* gc = GameController::instance();
    // Without a GameController this is false, and an open picker is closed.
    const bool beforeLaunch = gc && (gc->State() == GAMESTATE::PREGAME_READY || gc->State() == GAMESTATE::PREGAME_PROPS);
    if (!beforeLaunch || wd::Input::backDown()) closeAll();
}

namespace {

void buildPanels(IngameShop& shop, wd::Transform* root) {
    shop.vehicleDoll = IngameShopUIVehicleDoll::build(root);
    shop.kitProp = IngameShopUIKitProp::build(root);
}

} // namespace
