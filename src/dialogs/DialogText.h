#pragma once
#include <functional>
#include <string>

// The player's language for the texts the dialogs show: callers hand them the game's English
// text and the translator (set once the language packs are loaded) gives the pack's text for it,
// or the text itself when the pack has none.
namespace dialogs {

using Translator = std::function<std::string(const std::string& english)>;

void setTranslator(Translator translator);
std::string localize(const std::string& english);

} // namespace dialogs
