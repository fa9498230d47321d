/*
 * Turns a user id into a shown name and flag; a profile with an empty name borrows just the
 * fallback's name, built from six id characters, and keeps its flag.
 */
#include "leaderboard/PlayerNames.h"

#include "online/OnlineUserManager.h"

wd::Task<PlayerNames::Profile> PlayerNames::Get(std::string userId) {
    auto read = OnlineUserManager::GetUserData(userId);
    co_await read.whenDone();
    if (!read.isSucceeded() || !read.result()) co_return fallback(userId);
    const OnlineUserData& data = *read.result();
    co_return Profile{data.PlayerName.empty() ? fallback(userId).name : data.PlayerName, data.CountryFlagId};
}

PlayerNames::Profile PlayerNames::fallback(const std::string& userId) { return {"Player " + userId.substr(0, 6), ""}; }
