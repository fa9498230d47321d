#pragma once
#include "platform/core/Task.h"

#include <string>

// Other players' names and flags for the boards, from their profiles (OnlineUserManager, through
// the read-source throttle); a player without a readable profile shows a plain name from their id.
class PlayerNames {
public:
    struct Profile {
        std::string name;
        std::string flag; // a country code, or empty
    };
    static wd::Task<Profile> Get(std::string userId);
    static Profile fallback(const std::string& userId);
};
