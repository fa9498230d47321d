#pragma once
#include "common/Singleton.h"
#include "platform/base/Event.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The player's profile. Everything lives in the preference store: every read goes to the store and
// every write goes to it at once; nothing is cached here.
//
// It is also the wallet: the only code that changes the coin balance. Every change is one store
// transaction together with whatever the coins paid for or came with (an owned item, a collected
// coin), so a crash or kill never keeps one without the other, and every change is logged with its
// reason. Coin widgets only listen to OnCoinChange.
class PlayerPersistentData : public Singleton<PlayerPersistentData> {
public:
    bool UnlockAll = false;                   // developer switch: every item counts as owned
    wd::Event<int64_t, int64_t> OnCoinChange; // (old balance, new balance), after every change
    wd::Event<const std::string&> OnUnlockItem;

    // Whole coins. Older copies kept the balance as a float; such a balance reads as its whole coins
    // until the next change stores it as a whole number.
    int64_t Coin() const;
    // Adds `amount` (at least 0) coins for `reason`; `alongside` makes the store writes that belong to
    // the credit (what was claimed), in the same transaction; answering false drops them and the
    // credit. False when nothing was stored.
    bool credit(int64_t amount, const std::string& reason, const std::function<bool()>& alongside = {});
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
    // The camera's punch on a bone break or a part torn off ("CameraPunch").
    bool CameraPunch() const;
    void setCameraPunch(bool on);
    // Blood and splats of hits and torn parts; off leaves dust, sparks and the other effects.
    bool Blood() const;
    void setBlood(bool on);

    std::vector<std::string> BestScore() const;
    void setBestScore(const std::vector<std::string>& entries);
    int64_t getBestScore(int32_t levelID) const;
    // Stores `score` as the level's best when it beats the stored one; true when stored.
    bool setBestScore(int32_t levelID, int64_t score);

    std::vector<std::string> listShopItemOwned() const;
    void unlockItem(const std::string& stringData);
    bool hasShopItem(const std::string& itemString, int32_t id) const;

    // Takes `price` coins off for `reason`, with the `alongside` writes in the same transaction;
    // false, changing nothing, when the balance is too low.
    bool checkBuy(int64_t price, const std::string& reason, const std::function<bool()>& alongside = {});
    // A purchase as one step: `price` coins off and `identifier` owned, stored together or not at
    // all (a kill of the game between the two loses neither). False when the balance is below the
    // price, the item is owned already, or the store refused the step; nothing changes then.
    bool buyItem(int64_t price, const std::string& identifier);
    // A prize: `identifier` owned for `reason`, with the `alongside` writes (its collected mark) in
    // the same transaction (an item owned already stays so, and the writes are still made). False
    // when nothing was stored.
    bool grantItem(const std::string& identifier, const std::string& reason, const std::function<bool()>& alongside = {});

    float GetTotalLevelScore(int32_t levelId) const;
    void AddTotalLevelScore(int32_t levelId, float amount);

    // Sound, slow-motion, camera-punch and blood switches, read safely when no profile exists (all default on).
    static bool soundOn();
    static bool slowOn();
    static bool punchOn();
    static bool bloodOn();

private:
    bool changeBalance(int64_t delta, const std::string& reason, const std::function<bool()>& alongside);
};
