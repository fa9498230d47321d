#include "leaderboard/PositionEstimate.h"

#include <cmath>

std::string EstimatePosition(int64_t myScore, const std::vector<int64_t>& listed) {
    if (listed.empty()) return "";
    const float s = float(myScore), t = float(listed.front()), l = float(listed.back());
    if (s >= t) return "1";
    if (s > l) {
        size_t k = 0;
        while (k + 1 < listed.size() && float(listed[k + 1]) > s) ++k;
        return std::to_string(k + 2);
    }
    if (s < 1000) return "UnRanked";
    // Every listed score the same: the spread gives no scale, so all that is known is that the
    // player comes after the listed ones.
    if (t == l) return std::to_string(listed.size() + 1) + "+";
    const double p = std::trunc(std::pow(10.0, double((l - s) / (t - l)))) + 11;
    if (p < 1000) return std::to_string(int64_t(p));
    if (p <= 9999) return "1k+";
    if (p <= 99999) return "10k+";
    if (p <= 999999) return "100k+";
    return "UnRanked";
}

std::string PositionText(int64_t position, bool beyondCount) {
    if (beyondCount) return "10k+";
    return position > 0 ? std::to_string(position) : "";
}
