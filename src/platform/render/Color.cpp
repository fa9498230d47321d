/*
 * Converts colours between float components, bytes and hex text, and blends them.
 */
#include "platform/render/Color.h"

#include <algorithm>
#include <cmath>

namespace wd {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<Color> Color::fromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha stays 255 when only six digits are given: "32BB8F" yields 50, 187, 143, 255.
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        v[i / 2] = hi * 16 + lo;
    }
    return bytes(v[0], v[1], v[2], v[3]);
}

std::string Color::toHex(bool withAlpha) const {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (uint8_t v : {r8(), g8(), b8(), a8()}) {
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    if (!withAlpha) out.resize(6);
    return out;
}

uint8_t Color::toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// t is not clamped, so values outside [0, 1] extrapolate and may leave the colour range.
Color lerp(const Color& from, const Color& to, float t) {
    return Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t);
}

} // namespace wd
