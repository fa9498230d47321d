/*
 * Turns coin indices into comma-terminated text and back; parse() drops a piece unless from_chars
 * reads it to its last character.
 */
#include "core/CoinIndexList.h"

#include <charconv>

namespace CoinIndexList {

std::vector<int> parse(const std::string& text) {
    std::vector<int> out;
    size_t start = 0;
    // The closing comma leaves start equal to text.size(), one last empty piece that end > start
    // rejects: "3,7," gives [3, 7].
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        int value = 0;
        auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value);
        if (end > start && ec == std::errc() && ptr == text.data() + end) out.push_back(value);
        start = end + 1;
    }
    return out;
}

std::string format(const std::vector<int>& indices) {
    std::string text;
    for (int i : indices) text += std::to_string(i) + ",";
    return text;
}

} // namespace CoinIndexList
