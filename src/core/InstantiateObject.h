#pragma once
#include "core/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The fields every catalogue item carries. A template keeps them so that shops and lists can read
// an item without building it; the built object's component carries the same values.
struct ItemData {
    int32_t id = 0; // equals the item's position in its pool
    int32_t price = 0;
    int32_t playTime = 0; // runs that unlock the item by playing; 0 or less: never
    std::string itemName;
    float bonusCoinEarn = 1; // percent of the run's base coins
    bool isEventItem = false;
};

// Base of every catalogue component (dolls, vehicles, kits, props, editor objects).
class InstantiateObject : public wd::Component, public ItemData {
public:
    void setItemData(const ItemData& data) { static_cast<ItemData&>(*this) = data; }
};

// A catalogue template: the item's data and the builder of a fresh object. The builder adds the
// item's component and sets its data.
struct ItemTemplate : ItemData {
    SHOP_TYPE kind = SHOP_TYPE::DOLL;
    wd::Prefab prefab;
};

using ItemPool = std::vector<std::shared_ptr<ItemTemplate>>;
