#pragma once
#include <cstdint>
#include <string>

// The two boards of a level in a season: best single score, and the sum of the season's scores.
enum class LeaderBoardScoreType { TopScore = 0, TotalScore = 1 };

inline const char* scoreTypeName(LeaderBoardScoreType type) {
    return type == LeaderBoardScoreType::TopScore ? "TopScore" : "TotalScore";
}
// The board's folder in a season: "top_score" or "total_score".
inline const char* scoreTypeDocument(LeaderBoardScoreType type) {
    return type == LeaderBoardScoreType::TopScore ? "top_score" : "total_score";
}
