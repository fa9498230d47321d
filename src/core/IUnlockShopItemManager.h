#pragma once
#include "core/UnlockableByPlayShopItem.h"

// Play-to-unlock progress of dolls and vehicles, provided by the shop.
class IUnlockShopItemManager {
public:
    virtual ~IUnlockShopItemManager() = default;
    virtual bool CanUnlockItem(const UnlockableByPlayShopItem& item) = 0;
    // Progress of a random factor in [minFactor, maxFactor] times the item's progress per run.
    virtual void AddUnlockItem(const UnlockableByPlayShopItem& item, float minFactor, float maxFactor) = 0;
    // The progress as the player sees it (100 when owned).
    virtual float GetUnlockPercent(const UnlockableByPlayShopItem& item) { return 0; }
    virtual bool IsOwnedItem(const UnlockableByPlayShopItem& item) { return false; }
    // Makes a complete item the player's and shows the unlock panel.
    virtual void GrantAndShow(const UnlockableByPlayShopItem& item) {}
};
