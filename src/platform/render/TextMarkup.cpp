/*
 * Splits text with inline colour tags into runs of one colour. A bracketed six-digit hex colour
 * pushes onto a stack and [-] pops it, so nested colours fall back to the outer one. Brackets that
 * form no tag stay in the text.
 */
#include "platform/render/TextMarkup.h"

namespace wd {

std::vector<TextRun> parseColorTags(std::string_view text) {
    std::vector<TextRun> runs;
    // The bottom entry means no tag colour and is never popped, so a surplus [-] vanishes without
    // effect.
    std::vector<std::optional<Color>> stack{std::nullopt};
    std::string current;
    auto cut = [&] {
        if (!current.empty()) runs.push_back(TextRun{std::move(current), stack.back()});
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '[') {
            if (text.substr(i, 3) == "[-]") {
                cut();
                if (stack.size() > 1) stack.pop_back();
                i += 3;
                continue;
            }
            if (i + 7 < text.size() + 0 && text[i + 7] == ']') {
                if (auto c = Color::fromHex(text.substr(i + 1, 6))) {
                    // The text so far is closed under the old colour before the stack changes.
                    cut();
                    stack.push_back(*c);
                    i += 8;
                    continue;
                }
            }
        }
        current += text[i++];
    }
    cut();
    // Join neighbours of the same colour (a tag that changed nothing).
    std::vector<TextRun> merged;
    for (auto& run : runs) {
        if (!merged.empty() && merged.back().color == run.color) merged.back().text += run.text;
        else merged.push_back(std::move(run));
    }
    return merged;
}

std::string stripColorTags(std::string_view text) {
    std::string out;
    for (const TextRun& run : parseColorTags(text)) out += run.text;
    return out;
}

} // namespace wd
