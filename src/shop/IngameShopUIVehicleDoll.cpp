/*
 * Lets the player pick the doll or vehicle of a run and shows the selected one in a detail pane.
 * Open() builds the tiles and selects the last choice; Select() and each coin change lead to
 * refreshPane(), which decides between the use group and the buy group. Use(), Buy() and
 * WatchAdTrial() act on the kind and selected fields. A purchase, or a trial that does not
 * complete the unlock, ends in Use(), which creates the item through GameController and closes the
 * picker. The trial continues after an advertisement, when the picker may no longer exist.
 */
#include "shop/IngameShopUIVehicleDoll.h"

#include "common/Hook.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/IServicesBridge.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "shop/ShopPanel.h"
#include "shop/UnlockShopItemManager.h"
#include "shop/UnlockShopItemUI.h"

#include <cmath>

namespace {

// A kind other than DOLL gets the vehicle pool. The pointer leads into the hub's own data, so
// nothing is copied or owned here.
const ItemPool* poolOf(SHOP_TYPE kind) {
    const GameFlowData* hub = GameFlowData::gInstance();
    if (!hub) return nullptr;
    return kind == SHOP_TYPE::DOLL ? &hub->dollPoolPrefab : &hub->vehiclePoolPrefab;
}

const ItemTemplate* itemOf(SHOP_TYPE kind, int32_t id) {
    const ItemPool* pool = poolOf(kind);
    // The id serves as the index into the pool. Negative ids, such as the -1 of no vehicle, ids
    // past the end and empty slots all give null.
    if (!pool || id < 0 || size_t(id) >= pool->size()) return nullptr;
    return (*pool)[size_t(id)].get();
}

UnlockableByPlayShopItem unlockable(SHOP_TYPE kind, int32_t id) {
    return {kind == SHOP_TYPE::DOLL ? UnlockableByPlayShopItemType::DOLL : UnlockableByPlayShopItemType::VEHICLE, id};
}

bool onTrial(SHOP_TYPE kind, int32_t id) {
    const GameFlowData* hub = GameFlowData::gInstance();
    if (!hub) return false;
    const UnlockableByPlayShopItem item = unlockable(kind, id);
    // Compares the items themselves, not the pointers, as each trial is a shared object of its
    // own.
    for (const auto& t : hub->freeTrialItem)
        if (t && *t == item) return true;
    return false;
}

wd::Label* paneLabel(wd::Transform* parent, const char* name, int size, float y, wd::Color color = wd::Color(-1, 0, 0, 0)) {
    wd::Label* l = wd::UIBuilder::label(parent, name, "", size, color);
    l->transform().setLocalPosition({0, y, 0});
    return l;
}

} // namespace

IngameShopUIVehicleDoll* IngameShopUIVehicleDoll::build(wd::Transform* root) {
    const wd::Theme& theme = wd::Theme::current();
    ShopPanel shell = ShopPanel::build(root, "VehicleDollPicker", {1000, 540}, 600, 3, [] {});
    auto* picker = shell.panel->gameObject().addComponent<IngameShopUIVehicleDoll>();
    picker->title = shell.title;
    picker->grid = &shell.gridObject->transform();
    if (auto* close = shell.panel->transform().find("CloseButton"))
        close->gameObject().getComponent<wd::Button>()->clicked.add([picker] { picker->Close(); });
    // The detail pane on the right.
    wd::UISprite* pane = wd::UIBuilder::panel(&shell.panel->transform(), "Detail", {330, 440});
    pane->color = theme.field.withAlpha(0.8f);
    pane->transform().setLocalPosition({310, -30, 0});
    wd::Transform* d = &pane->transform();
    picker->detailName = paneLabel(d, "DetailName", theme.headingSize, 180);
    picker->detailName->fontStyle = wd::FontStyle::Bold;
    picker->detailBonus = paneLabel(d, "DetailBonus", theme.bodySize, 140, theme.bonusText);
    picker->detailPrice = paneLabel(d, "DetailPrice", theme.bodySize, 105);
    picker->detailProcess = paneLabel(d, "DetailProcess", theme.smallSize, 72, theme.mutedText);
    // The two groups hold the buttons for a usable and a locked item; refreshPane() shows one of
    // them and hides the other.
    wd::GameObject* use = wd::GameObject::create("UseGroup", d);
    wd::Button* useButton = wd::UIBuilder::button(&use->transform(), "UseButton", "Use", {260, 56}, true);
    useButton->transform().setLocalPosition({0, -60, 0});
    useButton->clicked.add([picker] { picker->Use(); });
    picker->useGroup.reset(use);
    wd::GameObject* buy = wd::GameObject::create("BuyGroup", d);
    picker->buyButton = wd::UIBuilder::button(&buy->transform(), "BuyButton", "Buy", {260, 56}, true);
    picker->buyButton->transform().setLocalPosition({0, -30, 0});
    picker->buyButton->clicked.add([picker] { picker->Buy(); });
    picker->trialButton = wd::UIBuilder::button(&buy->transform(), "TrialButton", "", {260, 70}, false);
    picker->trialButton->transform().setLocalPosition({0, -120, 0});
    picker->trialButton->clicked.add([picker] { picker->WatchAdTrial(); });
    picker->trialLabel = picker->trialButton->gameObject().getComponentInChildren<wd::Label>();
    picker->buyGroup.reset(buy);
    shell.panel->gameObject().setActive(false);
    return picker;
}

void IngameShopUIVehicleDoll::Open(SHOP_TYPE type) {
    kind = type;
    gameObject().setActive(true);
    if (title) title->setText(type == SHOP_TYPE::DOLL ? "DOLL" : "VEHICLE");
    for (ShopTile& t : tiles)
        if (t.button) t.button->gameObject().destroy();
    tiles.clear();
    // Only vehicles get a tile for none: a run may go without a vehicle, but Select() puts doll 0
    // in place of a missing doll.
    if (kind == SHOP_TYPE::VEHICLE) tiles.push_back(ShopTile::build(grid, kind, nullptr, true));
    if (const ItemPool* pool = poolOf(kind))
        for (const auto& item : *pool)
            if (item) tiles.push_back(ShopTile::build(grid, kind, item.get(), true));
    for (ShopTile& t : tiles) {
        const int32_t id = t.id;
        t.button->clicked.add([this, id] { Select(id); });
    }
    // Registered once, at the first opening that finds a profile. A change of balance can turn the
    // buy button on or off, so the pane is redrawn.
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance(); profile && !coinListener_)
        coinListener_ = profile->OnCoinChange.add([this](int64_t, int64_t) { refreshPane(); });
    if (auto* g = grid ? grid->gameObject().getComponent<wd::Grid>() : nullptr) g->reposition();
    // On the first opening this selects doll 0, or -1 for no vehicle; later it restores the
    // previous choice.
    Select(kind == SHOP_TYPE::DOLL ? lastDoll : lastVehicle);
}

void IngameShopUIVehicleDoll::Select(int32_t id) {
    // A vehicle id is kept as it is, since -1 is a valid choice there.
    if (kind == SHOP_TYPE::DOLL && !itemOf(kind, id)) id = 0;
    selected = id;
    if (kind == SHOP_TYPE::DOLL) lastDoll = id;
    else lastVehicle = id;
    refreshPane();
}

void IngameShopUIVehicleDoll::refreshPane() {
    // A tile on trial is drawn as an owned one. The tile for none has a negative id and no
    // progress to ask for.
    for (const ShopTile& t : tiles)
        t.refresh(isItemOwned(kind, t.id) || onTrial(kind, t.id), t.id == selected,
                  t.id >= 0 ? UnlockShopItemManager::GetUnlockPercentOf(unlockable(kind, t.id)) : 0);
    const ItemTemplate* item = itemOf(kind, selected);
    if (!item) {
        detailName->setText("None");
        detailBonus->setText("+0%");
        detailPrice->setText("");
        detailProcess->setText("");
        if (auto* o = useGroup.get()) o->setActive(true);
        if (auto* o = buyGroup.get()) o->setActive(false);
        return;
    }
    const UnlockableByPlayShopItem unlock = unlockable(kind, selected);
    const float progress = UnlockShopItemManager::GetUnlockPercentOf(unlock);
    detailName->setText(item->itemName);
    // Fractions are cut off, not rounded: a bonus of 12.9 shows as +12%, and a progress of 99.6 as
    // 99%, so 100% appears only when it is reached.
    detailBonus->setText("+" + std::to_string(int(std::trunc(item->bonusCoinEarn))) + "%");
    detailPrice->setText(std::to_string(item->price) + " coins");
    detailProcess->setText("Process: " + std::to_string(int(progress)) + "%");
    const bool usable = isItemOwned(kind, selected) || onTrial(kind, selected);
    if (auto* o = useGroup.get()) o->setActive(usable);
    if (auto* o = buyGroup.get()) o->setActive(!usable);
    const PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    // Equal is enough: a balance of exactly the price buys the item.
    const bool affordable = profile && profile->Coin() >= item->price;
    // Event items keep the button off whatever the balance, matching the check in Buy().
    if (buyButton) buyButton->setInteractable(affordable && !item->isEventItem);
    const float trial = UnlockShopItemManager::GetTrialPercent(unlock);
    // An item that cannot be unlocked by play is not offered for a trial.
    if (trialButton) trialButton->gameObject().setActive(trial > 0);
    if (trialLabel) trialLabel->setText("Watch ADS trial\nGot " + std::to_string(int(trial)) + "% process");
}

void IngameShopUIVehicleDoll::Use() {
    GameController* gc = GameController::instance();
    if (!gc) return;
    // A negative selection needs no ownership, so the choice of no vehicle passes on to
    // createVehicle().
    if (selected >= 0 && !isItemOwned(kind, selected) && !onTrial(kind, selected)) return;
    if (kind == SHOP_TYPE::DOLL) gc->createDoll(selected);
    else gc->createVehicle(selected);
    Close();
}

void IngameShopUIVehicleDoll::Buy() {
    const ItemTemplate* item = itemOf(kind, selected);
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    if (!item || !profile || item->isEventItem) return;
    if (!profile->buyItem(item->price, itemIdentifier(kind, selected))) return; // not enough coins: nothing
    refreshPane();
    // Unlike in the kit and prop picker, a bought item is put to use at once.
    Use();
}

void IngameShopUIVehicleDoll::WatchAdTrial() {
    const ItemTemplate* item = itemOf(kind, selected);
    auto* services = Hook<IServicesBridge>::get();
    const UnlockableByPlayShopItem unlock = unlockable(kind, selected);
    const float percent = UnlockShopItemManager::GetTrialPercent(unlock);
    if (!item || !services || percent <= 0) return;
    // Kind, id and percent are fixed before the ad starts, so the reward goes to the item it was
    // asked for even if another is selected meanwhile.
    const SHOP_TYPE shownKind = kind;
    const int32_t id = selected;
    // The progress is the player's even when the picker, or its whole scene, is gone by the end of
    // the ad; the trial is for this scene's run only, so it needs the picker still there.
    services->ShowRewarded("trial_shop_item", [self = wd::Ref<IngameShopUIVehicleDoll>(this), unlock, percent, shownKind, id] {
        IngameShopUIVehicleDoll* picker = self.get();
        GameFlowData* hub = GameFlowData::gInstance();
        if (hub) hub->UpdateAchievement(ACHIEVEMENT_ID::WATCHVIDEOSTIME, 1);
        // The trial has to be entered before Use() below, which turns away an item that is neither
        // owned nor on trial.
        if (hub && picker) hub->AddFreeTrial(std::make_shared<UnlockableByPlayShopItem>(unlock));
        UnlockShopItemManager::AddUnlockPercent(unlock, percent);
        // Must follow AddUnlockPercent(): it marks the new progress as shown, so RewardVehicleUI
        // does not animate this gain.
        UnlockShopItemManager::SetLastUnlockPercent(unlock);
        const bool complete = UnlockShopItemManager::CanUnlock(unlock);
        if (complete) UnlockShopItemManager::Grant(unlock);
        if (!picker) return;
        // Puts back the item the ad was watched for, which Use() reads from these fields.
        picker->kind = shownKind;
        picker->selected = id;
        // A completed unlock shows its own panel in place of using the item right away.
        if (complete) {
            picker->Close();
            if (UnlockShopItemUI* panel = UnlockShopItemUI::instance()) {
                panel->SetItem(unlock);
                panel->Show();
            }
            return;
        }
        picker->refreshPane();
        picker->Use();
    });
}

void IngameShopUIVehicleDoll::Close() {
    for (ShopTile& t : tiles)
        if (t.button) t.button->gameObject().destroy();
    tiles.clear();
    gameObject().setActive(false);
}

// The listener holds a plain this pointer and outlives each Close(), so it is removed here.
void IngameShopUIVehicleDoll::onDestroy() {
    if (PlayerPersistentData* profile = PlayerPersistentData::gInstance(); profile && coinListener_)
        profile->OnCoinChange.remove(coinListener_);
}
