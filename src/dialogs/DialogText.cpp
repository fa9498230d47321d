/*
 * Keeps one translator for the whole program and falls back to the English text when it is unset
 * or returns nothing.
 */
#include "dialogs/DialogText.h"

namespace dialogs {
namespace {
// Built on first use, so a call during static initialisation finds it ready.
Translator& current() {
    static Translator translator;
    return translator;
}
} // namespace

void setTranslator(Translator translator) { current() = std::move(translator); }

std::string localize(const std::string& english) {
    if (english.empty() || !current()) return english;
    std::string text = current()(english);
    return text.empty() ? english : text;
}

} // namespace dialogs
