#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The player's place on a board when only the first entries were read: from the player's score
// and the listed scores (highest first) it gives "1", a place within the list, a rough place below
// it ("14", "1k+", "10k+", "100k+"), "UnRanked", or "" for an empty board.
std::string EstimatePosition(int64_t myScore, const std::vector<int64_t>& listedScores);

// The text of a known position: its number, or "10k+" past the server's count.
std::string PositionText(int64_t position, bool beyondCount);
