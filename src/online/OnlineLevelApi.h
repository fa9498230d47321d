#pragma once
#include "platform/cloud/CloudTypes.h"
#include "platform/core/Task.h"

#include <cstdint>
#include <string>
#include <vector>

// The cloud's online-level requests beyond plain documents: the server's keyset-paged lists, the
// lookup of many ids at once, a level with the caller's vote and claim, the claim of the held
// coins and reports. Tasks complete on the main thread; a failed one carries the reason.
class OnlineLevelApi {
public:
    static constexpr int MaxLookup = 50;

    struct Page {
        std::vector<wd::DocumentSnapshot> documents;
        std::string next; // empty: no page after this one
    };
    // `list`: "new", "best", "popular", "mine" or "search" (with `query`); `after`: the `next` of
    // the page before, empty for the first.
    static wd::Task<Page> List(std::string list, std::string query, std::string after, int limit);
    // The documents of `ids` in their order; a level gone is a snapshot that does not exist.
    static wd::Task<std::vector<wd::DocumentSnapshot>> Lookup(std::vector<std::string> ids);

    struct LevelState {
        wd::DocumentSnapshot level;
        int myVote = 0;          // the caller's counted stars
        bool isOwn = false;      // the server sent the claim part: the caller uploaded it
        int64_t claimableAt = 0; // Unix seconds
        bool claimed = false;
    };
    static wd::Task<LevelState> Get(std::string id);

    struct Claim {
        bool paid = false;
        int64_t coins = 0;
        bool tooEarly = false; // the day after the upload has not passed yet
    };
    static wd::Task<Claim> ClaimCoins(std::string id);
    // Answers whether the level is hidden now.
    static wd::Task<bool> Report(std::string id, std::string reason);

    static wd::DocumentSnapshot SnapshotOf(const nlohmann::json& document);
};
