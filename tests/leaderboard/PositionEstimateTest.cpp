#include "leaderboard/PositionEstimate.h"

#include <gtest/gtest.h>

namespace {

TEST(PositionEstimateTest, ThePlayersPlaceFromTheListedScores) {
    const std::vector<int64_t> ten = {9000, 8555, 8111, 7666, 7222, 6777, 6333, 5888, 5444, 5000};
    const std::vector<int64_t> equal(10, 5000);
    const std::vector<int64_t> close = {10010, 10000};
    struct Case {
        int64_t score;
        std::vector<int64_t> listed;
        const char* position;
    } cases[] = {
        {3000, ten, "14"},                        // truncate(10^0.5) + 11
        {900, ten, "UnRanked"}, {9500, ten, "1"}, // above a stale first score
        {9000, ten, "1"},       {8800, ten, "2"},         {5001, ten, "10"},
        {5000, ten, "12"},    // equal to the last listed: 10^0 + 11
        {100, {}, ""},        // an empty board
        {4000, equal, "11+"}, // every listed score the same: no division by zero
        {5000, equal, "1"},     {900, equal, "UnRanked"}, {9965, close, "1k+"},
        {9955, close, "10k+"},  {9945, close, "100k+"},   {9935, close, "UnRanked"},
    };
    for (const Case& c : cases) EXPECT_EQ(EstimatePosition(c.score, c.listed), c.position) << c.score;
    EXPECT_EQ(PositionText(7, false), "7");
    EXPECT_EQ(PositionText(10001, true), "10k+");
}

} // namespace
