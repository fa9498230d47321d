#include "core/UnlockMission.h"

#include "core/GameFlowData.h"
#include "platform/store/PreferenceStore.h"
#include "progression/PlayerPersistentData.h"

#include <algorithm>

std::string UnlockMission::prefKey() const {
    return std::string("UnlockMission:") + toString(unlockType) + ":" + std::to_string(unlockSID);
}

std::string UnlockMission::itemString() const { return std::string(toString(unlockType)) + std::to_string(unlockSID); }

int32_t UnlockMission::count() const { return wd::Prefs::getInt(prefKey(), 0); }

bool UnlockMission::hasItemUnlocked() const {
    // Coins are never owned, so only doneMission() can tell that such a mission is finished.
    if (unlockType == SHOP_TYPE::COIN) return false;
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    return profile && profile->hasShopItem(itemString(), unlockSID);
}

void UnlockMission::AddUnlock(int64_t scoreAmount, bool hasVehicle) {
    bool counted = false;
    switch (missionType) {
    // The goal must be beaten: with an amount of 1000, a score of 1000 does not count and 1001
    // does.
    case MissionType::Score: counted = scoreAmount > amount; break;
    case MissionType::ScoreWithVehicle: counted = scoreAmount > amount && hasVehicle; break;
    case MissionType::None: break;
    }
    if (counted) Unlock();
}

void UnlockMission::Unlock() {
    const int32_t n = count() + 1;
    auto storeCount = [&] {
        wd::Prefs::setInt(prefKey(), n);
        return true;
    };
    PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    if (unlockType == SHOP_TYPE::COIN) {
        // Coins are no item to own: they are paid into the balance, once, on the run that
        // completes the mission (the count only grows, so later runs never reach it again). The
        // count goes with the prize, so a crash can neither pay twice nor lose it.
        const bool pays = n == std::max<int32_t>(requireTime, 1);
        if (pays && profile) profile->credit(unlockSID, "unlock mission", storeCount);
        else storeCount();
        if (!pays) return;
    } else {
        storeCount();
        if (n < requireTime) return;
        if (profile) profile->unlockItem(itemString());
    }
    OnCompleteUnlockMission(unlockType, unlockSID);
}

namespace {
// Fills "{0}" and "{1}" of a language text.
std::string format2(std::string text, const std::string& a, const std::string& b) {
    // The search resumes after the inserted value, so a value that contains its own token cannot
    // loop forever.
    for (auto [token, value] : {std::pair{std::string("{0}"), a}, std::pair{std::string("{1}"), b}})
        for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
            text.replace(at, token.size(), value);
    return text;
}
} // namespace

std::string UnlockMission::ToString() const {
    std::string key;
    if (missionType == MissionType::Score) key = "unlockmissionscore";
    else if (missionType == MissionType::ScoreWithVehicle) key = "unlockmissionscorewithvehicle";
    else return "No Data";
    return format2(GameFlowData::Text(key), std::to_string(amount), std::to_string(requireTime)) +
           format2(" ({0}/{1})", std::to_string(count()), std::to_string(requireTime));
}
