#pragma once
#include "core/UnlockableByPlayShopItem.h"

// Play-to-unlock progress of dolls and vehicles, provided by the shop.
class IUnlockShopItemManager {
public:
    virtual ~IUnlockShopItemManager() = default;
    virtual bool CanUnlockItem(const UnlockableByPlayShopItem& item) = 0;
    // Progress of a random factor in [minFactor, maxFactor] times the item's progress per run.
    virtual void AddUnlockItem(const UnlockableByPlayShopItem& item, float minFactor, float maxFactor) = 0;
};
