#pragma once
#include "platform/cloud/CloudTypes.h"

#include <string>

// A player's profile: a document of the collection "user" whose id the database chooses.
class OnlineUserData {
public:
    static constexpr const char* USER_COLLECTION = "user";

    std::string PlayerName;
    std::string CountryFlagId;

    nlohmann::json ToFields() const { return {{"PlayerName", PlayerName}, {"CountryFlagId", CountryFlagId}}; }
    static OnlineUserData FromSnapshot(const wd::DocumentSnapshot& s) {
        OnlineUserData d;
        d.PlayerName = s.getString("PlayerName");
        d.CountryFlagId = s.getString("CountryFlagId");
        return d;
    }
};
