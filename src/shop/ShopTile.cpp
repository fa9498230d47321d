/*
 * Builds the widgets of one shop item and later redraws its state text. build copies what it needs
 * from the item template, so refresh works without it, from the stored id, price and flags plus
 * the owner state the caller passes in. The two free functions give every shop list the same
 * identifier and the same test of ownership.
 */
#include "shop/ShopTile.h"

#include "platform/core/GameObject.h"
#include "platform/render/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "shop/ItemPictures.h"

#include <cmath>

// The same text is used to buy an item and to look it up, so changing its form would lose track of
// items already owned.
std::string itemIdentifier(SHOP_TYPE kind, int32_t id) { return std::string(toString(kind)) + std::to_string(id); }

bool isItemOwned(SHOP_TYPE kind, int32_t id) {
    const PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    // A negative id is the "None" choice and counts as owned even without a profile; a real item
    // without a profile does not.
    return id < 0 || (profile && profile->hasShopItem(itemIdentifier(kind, id), id));
}

ShopTile ShopTile::build(wd::Transform* parent, SHOP_TYPE kind, const ItemTemplate* item, bool showBonus) {
    const wd::Theme& theme = wd::Theme::current();
    // The tile holds plain pointers to widgets under the parent, so copies of it share one button
    // and its labels, and none of them owns anything.
    ShopTile tile;
    tile.kind = kind;
    tile.id = item ? item->id : -1;
    tile.price = item ? item->price : 0;
    tile.eventOnly = item && item->isEventItem;
    const std::string name = item ? item->itemName : "None";
    tile.button = wd::UIBuilder::button(parent, "Tile" + std::string(toString(kind)) + std::to_string(tile.id), "",
                                        {kWidth, kHeight}, false);
    wd::Transform* t = &tile.button->transform();
    if (item) {
        // An item without a picture still gets its name and price.
        if (auto picture = ItemPictures::get(kind, *item)) {
            wd::UISprite* image = wd::UIBuilder::panel(t, "Picture", {float(ItemPictures::kWidth), float(ItemPictures::kHeight)});
            image->setImage(picture, false);
            image->setSize({float(ItemPictures::kWidth), float(ItemPictures::kHeight)});
            image->color = wd::Color::white();
            image->transform().setLocalPosition({0, 25, 0});
        }
    }
    tile.name = wd::UIBuilder::label(t, "Name", name, theme.smallSize);
    tile.name->transform().setLocalPosition({0, -34, 0});
    tile.priceLabel = wd::UIBuilder::label(t, "Price", "", theme.smallSize);
    tile.priceLabel->transform().setLocalPosition({0, -56, 0});
    // The bonus is rounded to the nearest whole percent, so 12.6 reads "+13%".
    tile.extra = wd::UIBuilder::label(t, "Extra",
                                      showBonus && item ? "+" + std::to_string(int(std::lround(item->bonusCoinEarn))) + "%" : "",
                                      theme.smallSize, theme.bonusText);
    tile.extra->transform().setLocalPosition({60, 70, 0});
    tile.frame = wd::UIBuilder::panel(t, "Selected", {kWidth + 8, kHeight + 8});
    tile.frame->setShape(wd::ShapeStyle::roundedRect(0.08f).withOutline(3, theme.primary));
    tile.frame->color = wd::Color(1, 1, 1, 0);
    tile.frame->gameObject().setActive(false);
    return tile;
}

void ShopTile::refresh(bool owned, bool selected, float progressPercent) const {
    const wd::Theme& theme = wd::Theme::current();
    if (frame) frame->gameObject().setActive(selected);
    if (!priceLabel) return;
    // The order decides: owned beats event item, and event item beats free, so an event item
    // priced 0 is not offered as free.
    if (id < 0 || owned) {
        priceLabel->setText("[96A0B6]Owned[-]");
    } else if (eventOnly) {
        priceLabel->setText("[E37115]Event item[-]");
    } else if (price <= 0) {
        priceLabel->setText("[32BB8F]Free[-]"); // a tap takes it: nothing is locked at 0 coins
    } else {
        const PlayerPersistentData* profile = PlayerPersistentData::gInstance();
        // With a price of 500, a balance of 500 gives the green text and 499 the red one. Without
        // a profile it is red.
        const bool affordable = profile && profile->Coin() >= price;
        priceLabel->setText(std::string(affordable ? "[32BB8F]" : "[E24A4A]") + "Locked: " + std::to_string(price) + " coins[-]");
    }
    // Progress takes the place of the bonus in the same label, with the fraction dropped: 42.9
    // reads "42%".
    if (extra && progressPercent > 0 && !owned && (kind == SHOP_TYPE::DOLL || kind == SHOP_TYPE::VEHICLE))
        extra->setText("[F5A623]" + std::to_string(int(progressPercent)) + "%[-]");
    (void)theme;
}
