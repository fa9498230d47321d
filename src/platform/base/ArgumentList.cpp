/*
 * Parses into a local first, so `out` keeps its old value on empty, overflowing, out-of-range or
 * trailing text.
 */
#include "platform/base/ArgumentList.h"

#include <charconv>

namespace wd {

bool ArgumentList::parseInt(const std::string& text, int& out, int lo, int hi) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

} // namespace wd
