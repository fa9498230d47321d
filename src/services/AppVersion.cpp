/*
 * Splits version texts into numbers and compares them; a text that parts cannot read in full makes
 * isVersion false and compare empty.
 */
#include "services/AppVersion.h"

#include <charconv>
#include <vector>

#ifndef WRECKDOLL_VERSION
#define WRECKDOLL_VERSION "0.0"
#endif

namespace {
std::optional<std::vector<unsigned long>> parts(const std::string& text) {
    if (text.empty() || text.size() > 64) return std::nullopt;
    std::vector<unsigned long> out;
    const char* at = text.data();
    const char* end = at + text.size();
    while (true) {
        unsigned long part = 0;
        auto [next, error] = std::from_chars(at, end, part);
        // from_chars into an unsigned type takes no sign or leading space, so "1.", "1..2" and
        // "-1" fail here, as does a number too large for the type.
        if (error != std::errc() || next == at) return std::nullopt;
        out.push_back(part);
        if (next == end) return out;
        if (*next != '.') return std::nullopt;
        at = next + 1;
    }
}
} // namespace

const std::string& AppVersion::current() {
    static const std::string version = WRECKDOLL_VERSION;
    return version;
}

bool AppVersion::isVersion(const std::string& text) { return parts(text).has_value(); }

std::optional<int> AppVersion::compare(const std::string& a, const std::string& b) {
    auto left = parts(a), right = parts(b);
    if (!left || !right) return std::nullopt;
    for (size_t i = 0; i < std::max(left->size(), right->size()); ++i) {
        // A missing part counts as 0: "1.5" equals "1.5.0" and is older than "1.5.1".
        unsigned long x = i < left->size() ? (*left)[i] : 0, y = i < right->size() ? (*right)[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}
