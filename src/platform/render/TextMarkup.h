#pragma once
#include "platform/render/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wd {

// A piece of text in one colour; no colour means the label's own colour.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    bool operator==(const TextRun&) const = default;
};

// The inline colour tags of labels: "[RRGGBB]" colours the text after it, "[-]" returns to the
// colour before the last tag. Anything else in brackets is plain text.
std::vector<TextRun> parseColorTags(std::string_view text);
std::string stripColorTags(std::string_view text);

} // namespace wd
