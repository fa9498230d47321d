#pragma once
#include "server/cloud/ApiError.h"

#include <optional>
#include <string>

namespace wd::cloud {

// Who sent a request: the user id its device token belongs to, if it carried a valid one.
struct Caller {
    bool tokenGiven = false;
    std::optional<std::string> userId;
    std::string address;      // the player's address as its quotas count it (`quotaAddress`)
    bool verifiedRun = false; // a verifier putting the score of a run it played again on the boards

    // The caller's user id; 401 when the request carried no token or an unknown one.
    const std::string& requireUser() const {
        if (!tokenGiven) throw ApiError(401, "Missing device token");
        if (!userId) throw ApiError(401, "Invalid device token");
        return *userId;
    }
};

} // namespace wd::cloud
