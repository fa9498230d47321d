#include "leaderboard/PlayerNames.h"

#include "online/FireStoreManager.h"
#include "online/OnlineUserData.h"

wd::Task<PlayerNames::Profile> PlayerNames::Get(std::string userId) {
    auto read = FireStoreManager::GetDocument("User_" + userId, std::string(OnlineUserData::USER_COLLECTION) + "/" + userId);
    co_await read.whenDone();
    if (!read.isSucceeded() || !read.result().snapshot.exists()) co_return fallback(userId);
    OnlineUserData data = OnlineUserData::FromSnapshot(read.result().snapshot);
    if (data.PlayerName.empty()) data.PlayerName = fallback(userId).name;
    co_return Profile{data.PlayerName, data.CountryFlagId};
}

PlayerNames::Profile PlayerNames::fallback(const std::string& userId) { return {"Player " + userId.substr(0, 6), ""}; }
