/*
 * Builds the unlock card once, hidden, and fills it anew for each item. SetItem looks up the name
 * and picture and remembers the item, Show and Hide switch the card on and off, and the trial
 * button starts a run with the remembered item. SetItem therefore has to come before Show.
 */
#include "shop/UnlockShopItemUI.h"

#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "platform/core/GameObject.h"
#include "platform/render/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "shop/ItemPictures.h"

UnlockShopItemUI* UnlockShopItemUI::ensure() {
    if (UnlockShopItemUI* live = Instance()) return live;
    const wd::Theme& theme = wd::Theme::current();
    wd::UIRoot* root = wd::UIRoot::create("UnlockShopItemUI");
    // The component sits on the root and not on the card, so hiding the card does not deactivate
    // the component with it.
    auto* ui = root->gameObject().addComponent<UnlockShopItemUI>();
    wd::UISprite* card = wd::UIBuilder::panel(&root->transform(), "UnlockPanel", {460, 330});
    card->depth = 800;
    card->raycastTarget = true;
    wd::Transform* c = &card->transform();
    ui->label = wd::UIBuilder::label(c, "UnlockLabel", "", theme.headingSize);
    ui->label->fontStyle = wd::FontStyle::Bold;
    ui->label->transform().setLocalPosition({0, 125, 0});
    ui->picture =
        wd::UIBuilder::panel(c, "UnlockPicture", {float(ItemPictures::kWidth) * 1.5f, float(ItemPictures::kHeight) * 1.5f});
    ui->picture->transform().setLocalPosition({0, 25, 0});
    wd::Button* trial = wd::UIBuilder::button(c, "UnlockTryButton", "Try it now", {190, 52}, true);
    trial->transform().setLocalPosition({-102, -115, 0});
    // A plain pointer is enough here: the button hangs under the same root object that carries the
    // component.
    trial->clicked.add([ui] { ui->ClickTrial(); });
    wd::Button* close = wd::UIBuilder::button(c, "UnlockCloseButton", "Later", {190, 52}, false);
    close->transform().setLocalPosition({102, -115, 0});
    close->clicked.add([ui] { ui->ClickClose(); });
    ui->panel.reset(&card->gameObject());
    card->gameObject().setActive(false);
    return ui;
}

void UnlockShopItemUI::SetItem(const UnlockableByPlayShopItem& shown) {
    item = shown;
    const GameFlowData* hub = GameFlowData::gInstance();
    const bool doll = item.type == UnlockableByPlayShopItemType::DOLL;
    const ItemPool* pool = hub ? (doll ? &hub->dollPoolPrefab : &hub->vehiclePoolPrefab) : nullptr;
    // Stays null without a catalogue, for an id outside the pool or for an empty slot; the title
    // then falls back to the item's identifier.
    const ItemTemplate* tpl = pool && item.id >= 0 && size_t(item.id) < pool->size() ? (*pool)[size_t(item.id)].get() : nullptr;
    if (label) label->setText("Unlock " + std::string(tpl ? tpl->itemName : item.toString()));
    if (picture) {
        auto image = tpl ? ItemPictures::get(doll ? SHOP_TYPE::DOLL : SHOP_TYPE::VEHICLE, *tpl) : nullptr;
        if (image) {
            picture->setImage(image, false);
            picture->color = wd::Color::white();
        }
        // Without an image the picture is hidden, otherwise the previous item's would still show
        // beside the new name.
        picture->gameObject().setActive(bool(image));
    }
}

void UnlockShopItemUI::Show() {
    if (wd::GameObject* p = panel.get()) p->setActive(true);
}

void UnlockShopItemUI::Hide() {
    if (wd::GameObject* p = panel.get()) p->setActive(false);
}

bool UnlockShopItemUI::isShown() const { return panel.get() && panel.get()->activeSelf(); }

void UnlockShopItemUI::ClickTrial() {
    GameController* gc = GameController::instance();
    if (gc) {
        // Only the unlocked part is swapped and the rest comes from the last run: doll 4 after a
        // run with vehicle 2 and kit 1 starts (4, 2, 1).
        if (item.type == UnlockableByPlayShopItemType::DOLL) gc->startNewGame(item.id, gc->lastVehicleID, gc->lastKitID);
        else gc->startNewGame(gc->lastDollID, item.id, gc->lastKitID);
    }
    // The card closes even when there is no controller to start a run.
    Hide();
}
