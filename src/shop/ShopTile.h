#pragma once
#include "core/GameTypes.h"
#include "core/InstantiateObject.h"

#include <functional>
#include <string>

namespace wd {
class Button;
class Label;
class Transform;
class UISprite;
} // namespace wd

// One item of a shop list: its picture, name, price (or "Owned"), bonus and play-to-unlock
// progress, as one button. The price shows in the can-buy colour when the balance covers it
// (equal is enough).
struct ShopTile {
    static constexpr float kWidth = 180;
    static constexpr float kHeight = 170;

    SHOP_TYPE kind = SHOP_TYPE::DOLL;
    int32_t id = -1; // -1: "None"
    int32_t price = 0;
    bool eventOnly = false;
    wd::Button* button = nullptr;
    wd::UISprite* frame = nullptr;
    wd::Label* name = nullptr;
    wd::Label* priceLabel = nullptr;
    wd::Label* extra = nullptr; // the bonus or the progress

    // A tile for `item` (null: the "None" tile) under `parent`.
    static ShopTile build(wd::Transform* parent, SHOP_TYPE kind, const ItemTemplate* item, bool showBonus);
    // Owned look or price look, from the profile and the balance now.
    void refresh(bool owned, bool selected, float progressPercent) const;
};

// "DOLL3", "PROP0": the profile's identifier of an item.
std::string itemIdentifier(SHOP_TYPE kind, int32_t id);
bool isItemOwned(SHOP_TYPE kind, int32_t id);
