/*
 * Formats integers as zero-padded or dot-grouped text and rounds halves to even.
 */
#include "platform/base/NumberExtension.h"

#include <cmath>

namespace wd {

int64_t roundHalfEven(double x) {
    return int64_t(std::nearbyint(x)); // the default rounding mode is to nearest, ties to even
}

std::string NumberExtension::Mordify000Number(int64_t n) {
    // Negating n + 1 and adding the 1 back as unsigned avoids overflow for INT64_MIN, whose
    // magnitude does not fit in int64_t.
    std::string digits = std::to_string(n < 0 ? uint64_t(-(n + 1)) + 1ULL : uint64_t(n));
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    if (n < 0) digits.insert(digits.begin(), '-');
    return digits;
}

std::string NumberExtension::ToDotNumber(int64_t n) {
    uint64_t magnitude = n < 0 ? uint64_t(-(n + 1)) + 1ULL : uint64_t(n);
    std::string digits = std::to_string(magnitude);
    std::string out;
    // Length of the short first group: "1234567" gives 1, so dots go before indices 1 and 4.
    int lead = int(digits.size() % 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (int(i) - lead) % 3 == 0) out.push_back('.');
        out.push_back(digits[i]);
    }
    if (n < 0) out.insert(out.begin(), '-');
    return out;
}

} // namespace wd
