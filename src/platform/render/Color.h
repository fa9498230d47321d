#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wd {

// A linear RGBA colour with components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    // From 8-bit components: Color::bytes(50, 187, 143).
    static constexpr Color bytes(int r, int g, int b, int a = 255) {
        return Color(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f);
    }
    // "RRGGBB" or "RRGGBBAA" (a leading '#' is allowed); nothing for anything else.
    static std::optional<Color> fromHex(std::string_view hex);
    // "RRGGBB" (upper case), or "RRGGBBAA" when `withAlpha`.
    std::string toHex(bool withAlpha = false) const;

    Color withAlpha(float alpha) const { return Color(r, g, b, alpha); }
    uint8_t r8() const { return toByte(r); }
    uint8_t g8() const { return toByte(g); }
    uint8_t b8() const { return toByte(b); }
    uint8_t a8() const { return toByte(a); }

    friend constexpr Color operator*(const Color& x, const Color& y) { return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a); }
    friend constexpr bool operator==(const Color&, const Color&) = default;

    static uint8_t toByte(float v);

    static constexpr Color white() { return Color(1, 1, 1, 1); }
    static constexpr Color black() { return Color(0, 0, 0, 1); }
    static constexpr Color clear() { return Color(0, 0, 0, 0); }
};

Color lerp(const Color& from, const Color& to, float t);

} // namespace wd
