#pragma once
#include <string>
#include <vector>

// The text form of a level's collected coins: each index followed by ",". Reading drops empty
// entries and anything that is not a whole number, so ",,3" reads as [3].
namespace CoinIndexList {
std::vector<int> parse(const std::string& text);
std::string format(const std::vector<int>& indices);
} // namespace CoinIndexList
