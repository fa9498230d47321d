/*
 * Joins a name and some floats into one text with bars between them, and splits such a text back,
 * refusing it whole if one number is bad.
 */
#include "replay/ReplayCallArgs.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ReplayCallArgs {

std::string join(const std::string& name, std::initializer_list<float> numbers) {
    std::string text = name;
    for (float n : numbers) {
        char buffer[32];
        // Six significant digits are kept: 1234.5678 is written as 1234.57.
        std::snprintf(buffer, sizeof buffer, "|%.6g", double(n));
        text += buffer;
    }
    return text;
}

std::optional<Parsed> split(std::string_view text, size_t count) {
    Parsed out;
    size_t bar = text.find('|');
    // Without a bar the whole text is the name, which passes when count is 0.
    out.name = std::string(text.substr(0, bar));
    while (bar != std::string_view::npos) {
        const size_t next = text.find('|', bar + 1);
        const std::string part(text.substr(bar + 1, next == std::string_view::npos ? std::string_view::npos : next - bar - 1));
        float value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The number must fill its part, so "1.5x" and the empty part in "a||2" fail; from_chars
        // also accepts "inf" and "nan", hence isfinite.
        if (error != std::errc() || end != part.data() + part.size() || !std::isfinite(value)) return std::nullopt;
        out.numbers.push_back(value);
        bar = next;
    }
    if (out.numbers.size() < count) return std::nullopt;
    return out;
}

} // namespace ReplayCallArgs
