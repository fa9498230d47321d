#pragma once
#include "server/cloud/Caller.h"
#include "server/cloud/Database.h"

#include <nlohmann/json.hpp>

#include <string>

namespace wd::cloud {

// One online level as its pop-up needs it, the coins its upload held back, players' reports and
// the operator's answers to them.
class LevelService {
public:
    // What an upload holds back and the claim pays back, once per level.
    static constexpr int64_t kHeldCoins = 10000;
    static constexpr int64_t kDefaultHoldSeconds = 24 * 3600;

    LevelService(Database& db, int64_t holdSeconds = kDefaultHoldSeconds) : db_(db), holdSeconds_(holdSeconds) {}

    // The level's entry (as the lists show it) with the caller's vote ("myVote", 0 for none) and,
    // for the owner, "claim": {"claimableAt", "claimed"}. 404 when there is no such level.
    nlohmann::json level(const Caller& caller, const std::string& id);
    // The owner's claim of the held coins: paid the first time after the hold, never again.
    nlohmann::json claim(const Caller& caller, const std::string& id);
    // One player's report with a reason from `reasons()`; the fifth player's hides the level.
    nlohmann::json report(const Caller& caller, const std::string& id, const std::string& reason);
    static const std::vector<std::string>& reasons();

    // The operator's side: levels with reports not yet looked at, hidden ones first.
    nlohmann::json reportedLevels(int64_t limit);
    // Lists the level again; the reports so far count no more. False when there is no such level.
    bool restore(const std::string& id);
    // Removes the level as its owner's deletion does.
    bool remove(const std::string& id);

private:
    Database& db_;
    int64_t holdSeconds_;
};

} // namespace wd::cloud
