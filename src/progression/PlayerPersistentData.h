#pragma once
#include "common/Singleton.h"
#include "platform/base/Event.h"

#include <cstdint>
#include <string>
#include <vector>

// The player's profile. Everything lives in the preference store: every read goes to the store and
// every write goes to it at once; nothing is cached here.
class PlayerPersistentData : public Singleton<PlayerPersistentData> {
public:
    bool UnlockAll = false;                  // developer switch: every item counts as owned
    wd::Event<int32_t, int32_t> OnCoinChange; // (old, new), both the new balance truncated
    wd::Event<const std::string&> OnUnlockItem;

    float Coin() const;
    void setCoin(float value);
    int32_t Spin() const;
    void setSpin(int32_t value);
    std::string DailyReward() const;
    void setDailyReward(const std::string& value);
    std::string SavedUserName() const;
    void setSavedUserName(const std::string& value);
    bool Sound() const;
    void setSound(bool on);
    bool Slow() const;
    void setSlow(bool on);

    std::vector<std::string> BestScore() const;
    void setBestScore(const std::vector<std::string>& entries);
    int64_t getBestScore(int32_t levelID) const;
    // Stores `score` as the level's best when it beats the stored one; true when stored.
    bool setBestScore(int32_t levelID, int64_t score);

    std::vector<std::string> listShopItemOwned() const;
    void unlockItem(const std::string& stringData);
    bool hasShopItem(const std::string& itemString, int32_t id) const;

    // Spends `price` coins through the coin counter; false when the balance is too low.
    bool checkBuy(int32_t price);
    // A purchase as one step: `price` coins off and `identifier` owned, stored together or not at
    // all (a kill of the game between the two loses neither). False when the balance is below the
    // price, the item is owned already, or the store refused the step; nothing changes then.
    bool buyItem(int32_t price, const std::string& identifier);
    // Runs between the two writes of a purchase; tests kill the process there.
    static inline void (*purchaseStepForTests)() = nullptr;

    float GetTotalLevelScore(int32_t levelId) const;
    void AddTotalLevelScore(int32_t levelId, float amount);

    // Sound and slow-motion switches, read safely when no profile exists (both default on).
    static bool soundOn();
    static bool slowOn();
};
