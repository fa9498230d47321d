#pragma once
#include "leaderboard/LBScoreData.h"
#include "leaderboard/LeaderBoardScoreType.h"

#include <optional>
#include <string>
#include <vector>

// A position held on one board at a season's end.
struct LBRankLevelData {
    std::string LevelName;
    int32_t Top = 0;
    int64_t Score = 0;
};

// One prize of a rank record taken, as the server recorded it: by which claim, doubled or not.
struct LBCollectedPrize {
    LeaderBoardScoreType board = LeaderBoardScoreType::TopScore;
    std::string LevelName;
    std::string Claim;
    bool Double = false;
};

// A player's ranks at the end of one season ("leadearboard"/"rank"/"season" + S / user id).
struct LBRanKData {
    std::string UserDataDocumentId;
    bool Converted = false;
    std::vector<LBRankLevelData> TopScoreRanks;
    std::vector<LBRankLevelData> TotalScoreRanks;
    std::vector<LBCollectedPrize> Collected;

    const std::vector<LBRankLevelData>& ranks(LeaderBoardScoreType type) const {
        return type == LeaderBoardScoreType::TopScore ? TopScoreRanks : TotalScoreRanks;
    }
    const LBCollectedPrize* collected(LeaderBoardScoreType type, const std::string& level) const {
        for (const auto& c : Collected)
            if (c.board == type && c.LevelName == level) return &c;
        return nullptr;
    }

    // A record as the server wrote it; entries that are not well formed are left out.
    static LBRanKData FromFields(const nlohmann::json& fields);
};
