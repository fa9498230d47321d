#pragma once
#include "server/cloud/Caller.h"
#include "server/cloud/Database.h"
#include "server/cloud/DocumentPath.h"
#include "server/cloud/DocumentStore.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace wd::cloud {

// The document operations of the API with the game's access rules. Every method runs in one
// transaction and answers the JSON the client receives, or throws ApiError.
//
// Rules, by what the path names:
// - user/{id}: created by add (which issues the device token), a bounded number a day per address;
//   set and update by its own device.
// - level_editor/{guid}: created by set under a fresh GUID by a signed-in device, with the counters
//   at their start values and the server's time, only where `LevelFolder` lets the device store its
//   files; counters change only through the increment (one
//   play per request) and vote transforms; deleted only by its creator, together with its files;
//   its id is never used again.
// - leaderboard entries: written only by their own player, only in the current season, only on the
//   board of a built-in level or of an online level that exists.
// - rank records: written by the server; their player may only set `Converted`, and only to true,
//   and take each prize once with the collect transform (recorded in `Collected`).
// - leadearboard/config: the server only. feedback: add only, never read.
class DocumentService {
public:
    static constexpr size_t kMaxDocumentBytes = 64 * 1024;
    static constexpr int64_t kMaxQueryLimit = 1000;

    // New profiles (sign-ups) a day from one address, as players behind one address may share it.
    static constexpr int64_t kSignupsPerAddress = 100;

    // `levels`: the built-in levels' names, the boards that take scores besides online levels.
    explicit DocumentService(Database& db, const std::vector<std::string>& levels = {},
                             int64_t signupsPerAddress = kSignupsPerAddress)
        : db_(db), levels_(levels.begin(), levels.end()), signupsPerAddress_(signupsPerAddress) {}

    // On: a leaderboard entry's Score changes only for a verifier (`Caller::verifiedRun`).
    void requireVerifiedScores(bool on) { verifiedScores_ = on; }

    nlohmann::json get(const Caller& caller, const DocumentPath& path);
    nlohmann::json add(const Caller& caller, const DocumentPath& collection, const nlohmann::json& fields);
    nlohmann::json set(const Caller& caller, const DocumentPath& path, const nlohmann::json& fields);
    // Updates single fields and applies transforms, in that order, atomically. `createIfMissing`
    // creates the document first where the rules allow it (a player's own leaderboard entry).
    nlohmann::json update(const Caller& caller, const DocumentPath& path, const nlohmann::json& fields,
                          const nlohmann::json& transforms, bool createIfMissing);
    nlohmann::json remove(const Caller& caller, const DocumentPath& path);
    nlohmann::json query(const Caller& caller, const DocumentPath& collection, const std::string& orderBy, int64_t limit);
    // A player's place on a leaderboard: `{"entry", "position", "beyondCap", "above", "below"}`, the
    // neighbours each with their "position" (BoardStanding); entry and position null when not on it.
    nlohmann::json standing(const DocumentPath& board, const std::string& userId, int64_t neighbours);

    // The ratings' maintenance step, for the admin: every level whose Rate is above 2 gets
    // 3 + 2 x clamp(Popular / 3000, 0, 1). Answers how many levels changed.
    int64_t renormaliseRatings();

    static nlohmann::json toJson(const StoredDocument& doc);
    // The daily tally of sign-ups from one address.
    static std::string signupKey(const std::string& address) { return "signup:a:" + address; }

private:
    // Inside the transaction: the entry's board belongs to a built-in level or an existing online one.
    void requireKnownBoard(SqlConnection& c, const DocumentPath& entry) const;

    Database& db_;
    std::set<std::string> levels_;
    int64_t signupsPerAddress_;
    bool verifiedScores_ = false;
};

} // namespace wd::cloud
