#pragma once
#include "common/Singleton.h"
#include "core/IUnlockShopItemManager.h"
#include "core/UnlockableByPlayShopItem.h"

#include <string>

// Play-to-unlock progress of dolls and vehicles: how far each is toward being unlocked by playing,
// in percent, stored exactly ("UnlockPercent" + item) so small gains add up run after run, and the
// value last shown to the player ("LastUnlockPercent" + item) for the fill animation. It is the
// IUnlockShopItemManager provider and lives for the whole process.
class UnlockShopItemManager : public GameSingleton<UnlockShopItemManager>, public IUnlockShopItemManager {
public:
    static UnlockShopItemManager* ensure();

    // 100 when owned; otherwise the progress truncated and clamped to 0…100 (99.9 reads 99).
    static float GetUnlockPercentOf(const UnlockableByPlayShopItem& item);
    static float GetUnlockPercentOf(const std::string& identifier);
    // The stored progress as it is (may pass 100, keeps its fraction).
    static float GetStoredPercent(const std::string& identifier);
    static bool CanUnlock(const UnlockableByPlayShopItem& item) { return GetUnlockPercentOf(item) >= 100; }
    static void AddUnlockPercent(const UnlockableByPlayShopItem& item, float percent);
    static void AddUnlockPercent(const UnlockableByPlayShopItem& item, float minMultiply, float maxMultiply);
    // One run's share: 100 / playTime of the catalogue item; 0 when it cannot be unlocked by play.
    static float GetUnlockPercentPerSimulate(const UnlockableByPlayShopItem& item);
    // What one advertisement trial adds: min(100, 300 / playTime) truncated; 0 for an item that
    // cannot be unlocked by play, which is then not offered for a trial.
    static float GetTrialPercent(const UnlockableByPlayShopItem& item);
    static float GetLastUnlockPercent(const UnlockableByPlayShopItem& item);
    static void SetLastUnlockPercent(const UnlockableByPlayShopItem& item);
    static bool IsOwned(const UnlockableByPlayShopItem& item);
    // Makes a complete item the player's.
    static bool Grant(const UnlockableByPlayShopItem& item);

    bool CanUnlockItem(const UnlockableByPlayShopItem& item) override { return CanUnlock(item); }
    void AddUnlockItem(const UnlockableByPlayShopItem& item, float minFactor, float maxFactor) override {
        AddUnlockPercent(item, minFactor, maxFactor);
    }
    float GetUnlockPercent(const UnlockableByPlayShopItem& item) override { return GetUnlockPercentOf(item); }
    bool IsOwnedItem(const UnlockableByPlayShopItem& item) override { return IsOwned(item); }
    void GrantAndShow(const UnlockableByPlayShopItem& item) override;

    void onDestroy() override;

protected:
    void onAwake() override;
};
