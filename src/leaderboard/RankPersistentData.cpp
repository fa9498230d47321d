/*
 * Keeps season ranks in the preference store and works out which prizes can still be collected.
 * Nothing is cached in memory: the accessors build a key from level and board and go to the store.
 * TakeOver fills the keys from a season's record, and GetRankLevelData and HasClaimablePrize read
 * back what it wrote. A rank is stored as Score, an underscore and Top, so the two places that
 * write it and the one that parses it must agree. Changes that touch several keys share one
 * transaction, so a rank and its collected flag change together.
 */
#include "leaderboard/RankPersistentData.h"

#include "platform/base/Log.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <charconv>

namespace {

const LeaderBoardScoreType kBoards[] = {LeaderBoardScoreType::TopScore, LeaderBoardScoreType::TotalScore};

// Succeeds only when the number uses up the whole text: "12" passes, "12x" leaves a rest and
// fails, and empty text or a value too large for T sets the error. After a failure *out may still
// have been written, as with "12x".
template <class T>
bool parseWhole(const std::string& text, T* out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

// The space before the underscore belongs to the key, unlike in the two keys below. Any other
// spelling would no longer find ranks already stored.
std::string RankPersistentData::RankKey(const std::string& level, LeaderBoardScoreType type) {
    return std::string(scoreTypeName(type)) + " _Rank_Level_" + level;
}

std::string RankPersistentData::CollectedKey(const std::string& level, LeaderBoardScoreType type) {
    return std::string(scoreTypeName(type)) + "_Rank_Level_" + level + "_Collected";
}

std::string RankPersistentData::ClaimKey(const std::string& level, LeaderBoardScoreType type) {
    return std::string(scoreTypeName(type)) + "_Rank_Level_" + level + "_Claim";
}

std::optional<RankPersistentData::PendingClaim> RankPersistentData::GetPendingClaim(const std::string& level,
                                                                                    LeaderBoardScoreType type) {
    const std::string stored = wd::Prefs::getString(ClaimKey(level, type), "");
    if (stored.empty()) return std::nullopt;
    // The suffix ":2" marks the double: "abc:2" gives id "abc" with isDouble true, while "abc"
    // gives the single prize. A bare ":2" is too short to hold an id and is kept as the id itself.
    const bool isDouble = stored.size() > 2 && stored.compare(stored.size() - 2, 2, ":2") == 0;
    return PendingClaim{isDouble ? stored.substr(0, stored.size() - 2) : stored, isDouble};
}

bool RankPersistentData::SetPendingClaim(const std::string& level, LeaderBoardScoreType type, const PendingClaim& claim) {
    return wd::Prefs::transaction([&] {
        wd::Prefs::setString(ClaimKey(level, type), claim.id + (claim.isDouble ? ":2" : ""));
        return true;
    });
}

std::optional<LBRankLevelData> RankPersistentData::GetRankLevelData(const std::string& level, LeaderBoardScoreType type) {
    const std::string stored = wd::Prefs::getString(RankKey(level, type), "");
    // A missing or blank value simply means no rank and is not logged, unlike text that fails to
    // parse further down.
    if (stored.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= stored.size()) {
        size_t end = stored.find('_', start);
        if (end == std::string::npos) end = stored.size();
        // Empty pieces are skipped, so doubled or trailing underscores do no harm.
        if (end > start) parts.push_back(stored.substr(start, end - start));
        start = end + 1;
    }
    LBRankLevelData d;
    d.LevelName = level;
    // "1500_3" becomes Score 1500 and Top 3. Pieces after the second are ignored.
    if (parts.size() < 2 || !parseWhole(parts[0], &d.Score) || !parseWhole(parts[1], &d.Top)) {
        wd::Log::error("Unreadable rank of " + level + ": " + stored);
        return std::nullopt;
    }
    return d;
}

void RankPersistentData::AddRankLevelData(const LBRankLevelData& data, LeaderBoardScoreType type) {
    // The flag is reset along with the rank, because a 1 left from an earlier rank would hide the
    // new prize.
    wd::Prefs::transaction([&] {
        wd::Prefs::setString(RankKey(data.LevelName, type), std::to_string(data.Score) + "_" + std::to_string(data.Top));
        wd::Prefs::setInt(CollectedKey(data.LevelName, type), 0);
        return true;
    });
}

void RankPersistentData::SetCollectedPrizeRankLevel(const std::string& level, LeaderBoardScoreType type, bool collected) {
    wd::Prefs::setInt(CollectedKey(level, type), collected ? 1 : 0);
}

bool RankPersistentData::IsCollectedPrizeLevel(const std::string& level, LeaderBoardScoreType type) {
    return wd::Prefs::getInt(CollectedKey(level, type), 0) == 1;
}

void RankPersistentData::DeleteRankLevelData(const std::string& level, LeaderBoardScoreType type) {
    wd::Prefs::transaction([&] {
        wd::Prefs::deleteKey(RankKey(level, type));
        wd::Prefs::deleteKey(CollectedKey(level, type));
        return true;
    });
}

bool RankPersistentData::HasClaimablePrize(const std::string& level, LeaderBoardScoreType type) {
    return GetRankLevelData(level, type) && !IsCollectedPrizeLevel(level, type);
}

bool RankPersistentData::AnyClaimablePrize(const std::vector<std::string>& levels) {
    return std::any_of(levels.begin(), levels.end(), [](const std::string& level) {
        return std::any_of(std::begin(kBoards), std::end(kBoards), [&](auto type) { return HasClaimablePrize(level, type); });
    });
}

int RankPersistentData::TakenOverSeason() { return wd::Prefs::getInt(kSeasonKey, 0); }

bool RankPersistentData::TakeOver(int season, const LBRanKData& record, const std::vector<std::string>& levels) {
    // Has to be read before the transaction, which overwrites the stored season at its end.
    const bool sameSeason = TakenOverSeason() == season;
    return wd::Prefs::transaction([&] {
        for (const std::string& level : levels)
            for (LeaderBoardScoreType type : kBoards) {
                const auto& ranks = record.ranks(type);
                auto rank =
                    std::find_if(ranks.begin(), ranks.end(), [&](const LBRankLevelData& r) { return r.LevelName == level; });
                // The record has no rank here, so the old rank, flag and claim all go. Levels
                // outside `levels` are not touched.
                if (rank == ranks.end()) {
                    wd::Prefs::deleteKey(RankKey(level, type));
                    wd::Prefs::deleteKey(CollectedKey(level, type));
                    wd::Prefs::deleteKey(ClaimKey(level, type));
                    continue;
                }
                // Claims belong to one season. An old one must go before GetPendingClaim runs
                // below, or it could be compared with the new season's record.
                if (!sameSeason) wd::Prefs::deleteKey(ClaimKey(level, type));
                const LBCollectedPrize* taken = record.collected(type, level);
                const auto mine = GetPendingClaim(level, type);
                // With "a" pending here, a prize taken by claim "a" stays open unless already
                // flagged this season, and one taken by "b" counts as collected. With nothing
                // taken in the record, only a flag from the same season keeps it collected.
                const bool collected =
                    (taken && !(mine && mine->id == taken->Claim)) || (sameSeason && IsCollectedPrizeLevel(level, type));
                wd::Prefs::setString(RankKey(level, type), std::to_string(rank->Score) + "_" + std::to_string(rank->Top));
                wd::Prefs::setInt(CollectedKey(level, type), collected ? 1 : 0);
            }
        wd::Prefs::setInt(kSeasonKey, season);
        return true;
    });
}

bool RankPersistentData::ClearAll(const std::vector<std::string>& levels) {
    // Removes ranks and flags only; claim keys and the stored season number keep their values.
    return wd::Prefs::transaction([&] {
        for (const std::string& level : levels)
            for (LeaderBoardScoreType type : kBoards) {
                wd::Prefs::deleteKey(RankKey(level, type));
                wd::Prefs::deleteKey(CollectedKey(level, type));
            }
        return true;
    });
}
