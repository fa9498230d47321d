#pragma once
#include "server/cloud/Sql.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wd::cloud {

// The online levels' row beside their document: the keys the lists are ordered by, the words of
// the name the search looks up, and whether reports hid the level. Every function runs inside the
// caller's transaction, which holds the level document's lock where it changes a level.
class LevelIndex {
public:
    // 20 votes of 3 stars weigh into every level's Bayesian rating.
    static constexpr int64_t kPriorVotes = 20;
    static constexpr int64_t kPriorStars = 3;
    // The Bayesian rating is kept as an integer, scaled by this, so that pages can continue from it
    // exactly.
    static constexpr int64_t kBestScale = 1000000000;
    // Reports from this many different players hide a level until the operator looks.
    static constexpr int64_t kReportsToHide = 5;

    static double bayesianRate(int64_t voteSum, int64_t voteCount) {
        return double(kPriorVotes * kPriorStars + voteSum) / double(kPriorVotes + voteCount);
    }

    // The lower-case words of a level name (ASCII letters folded; other letters kept as they are),
    // split at everything that is neither a letter nor a digit; each word at most 40 bytes.
    static std::vector<std::string> words(const std::string& name);

    // A new level, uploaded at `timeMicros` by `owner`.
    static void added(SqlConnection& c, const std::string& id, const std::string& owner, const std::string& name,
                      int64_t timeMicros);
    // A player's vote: `starsDelta` added to the stars, `votesDelta` (0 or 1) to the votes.
    static void voted(SqlConnection& c, const std::string& id, int64_t starsDelta, int64_t votesDelta);
    // One play of `user` on `day`; false when that player's play of that day was counted already.
    static bool played(SqlConnection& c, const std::string& id, const std::string& user, int64_t day);
    // Removes the level with everything that hangs on it: document, files, votes, plays, reports
    // and its row; its id is never given out again. False when there was no such level.
    static bool removeLevel(SqlConnection& c, const std::string& id);
    // Gives the words of their names to the levels that have none indexed yet (levels stored before
    // the search existed).
    static void indexNames(SqlConnection& c);
    // Forgets the plays of days before `day`: only today's decide whether a play counts.
    static void forgetPlaysBefore(SqlConnection& c, int64_t day);
};

} // namespace wd::cloud
