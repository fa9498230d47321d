#pragma once
#include "leaderboard/LBRankData.h"
#include "platform/base/Event.h"

#include <optional>
#include <string>
#include <vector>

// The ranks of the last season taken over on this device, one pair of keys per level and board,
// and whether each one's prize was collected. Keys are formats: spelled exactly.
class RankPersistentData {
public:
    // After every take-over of a rank record and every prize collected.
    static inline wd::Event<> onChange;
    static constexpr const char* kSeasonKey = "RankDataSeason";

    static std::string RankKey(const std::string& level, LeaderBoardScoreType type);
    static std::string CollectedKey(const std::string& level, LeaderBoardScoreType type);

    // A prize claim sent to the server and not yet paid here: its id and whether it is the double.
    struct PendingClaim {
        std::string id;
        bool isDouble = false;
    };
    static std::optional<PendingClaim> GetPendingClaim(const std::string& level, LeaderBoardScoreType type);
    static bool SetPendingClaim(const std::string& level, LeaderBoardScoreType type, const PendingClaim& claim);
    static std::string ClaimKey(const std::string& level, LeaderBoardScoreType type);

    static std::optional<LBRankLevelData> GetRankLevelData(const std::string& level, LeaderBoardScoreType type);
    // Stores the rank and makes its prize collectable.
    static void AddRankLevelData(const LBRankLevelData& data, LeaderBoardScoreType type);
    static void SetCollectedPrizeRankLevel(const std::string& level, LeaderBoardScoreType type, bool collected);
    static bool IsCollectedPrizeLevel(const std::string& level, LeaderBoardScoreType type);
    static void DeleteRankLevelData(const std::string& level, LeaderBoardScoreType type);
    static bool HasClaimablePrize(const std::string& level, LeaderBoardScoreType type);
    static bool AnyClaimablePrize(const std::vector<std::string>& levels);

    // The season whose ranks are stored (0: none taken over yet).
    static int TakenOverSeason();
    // Takes `season`'s record over for the built-in `levels`, in one store transaction: the ranks it
    // holds replace the stored ones, the others go. A prize counts as collected when the record says
    // another claim took it, or when this device already collected it for the same season, so taking
    // the same record over twice changes nothing; one taken by this device's own unpaid claim waits
    // for that claim to be paid.
    static bool TakeOver(int season, const LBRanKData& record, const std::vector<std::string>& levels);
    // No record for the ended season: no ranks are held.
    static bool ClearAll(const std::vector<std::string>& levels);
};
