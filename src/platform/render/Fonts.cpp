/*
 * Finds a TrueType file for a style and hands out opened fonts, one per style and pixel size. A
 * request looks in the table of open fonts first; on a miss SDL_ttf is started if needed, a file
 * is searched for and the new font is stored. The table and its flags sit in one shared state.
 * Closing everything empties the table, so pointers handed out earlier are dead from then on.
 */
#include "platform/render/Fonts.h"

#include "platform/base/Log.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace wd {

namespace {

struct State {
    std::map<std::pair<int, int>, TTF_Font*> open;
    // One flag serves all failures in get: after the first message later ones stay silent,
    // whatever their cause.
    bool warned = false;
    bool ttfStarted = false;
};
State& state() {
    static State s;
    return s;
}

std::optional<std::string> searchFolders(const std::string& wanted, bool bold) {
    std::error_code ec;
    std::optional<std::string> fallback;
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        if (!std::filesystem::is_directory(root, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            std::string name = it->path().filename().string();
            if (name == wanted) return it->path().string();
            if (!fallback && it->path().extension() == ".ttf" && (name.find("Bold") != std::string::npos) == bold &&
                name.find("Italic") == std::string::npos && name.find("Oblique") == std::string::npos)
                fallback = it->path().string();
        }
    }
    return fallback;
}

} // namespace

std::optional<std::string> Fonts::findFile(FontStyle style, std::string* error) {
    const bool bold = style == FontStyle::Bold;
    std::error_code ec;
    if (const char* env = std::getenv(bold ? "WRECKDOLL_FONT_BOLD" : "WRECKDOLL_FONT"); env && *env) {
        if (std::filesystem::is_regular_file(env, ec)) return std::string(env);
        Log::warning(std::string("Font file from the environment not found: ") + env);
    }
    const std::string wanted = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    const std::string usual = "/usr/share/fonts/truetype/dejavu/" + wanted;
    if (std::filesystem::is_regular_file(usual, ec)) return usual;
    if (auto found = searchFolders(wanted, bold)) return found;
    if (bold) return findFile(FontStyle::Regular, error); // a regular face beats no text at all
    if (error)
        *error = "No TrueType font found (looked for " + usual +
                 " and any .ttf under /usr/share/fonts). Install the Debian package fonts-dejavu-core "
                 "or set WRECKDOLL_FONT to a .ttf file.";
    return std::nullopt;
}

bool Fonts::available(std::string* error) { return findFile(FontStyle::Regular, error).has_value(); }

TTF_Font* Fonts::get(FontStyle style, int pixelSize) {
    State& s = state();
    pixelSize = std::max(1, pixelSize);
    // Sizes 0 and -3 share the entry of size 1. A bold request served by a regular file is still
    // stored as bold, so each entry has its own font to close.
    auto key = std::make_pair(int(style), pixelSize);
    if (auto it = s.open.find(key); it != s.open.end()) return it->second;
    if (!s.ttfStarted) {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            if (!s.warned) Log::error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
            s.warned = true;
            return nullptr;
        }
        s.ttfStarted = true;
        // closeAll resets ttfStarted, so a later get comes through here again, yet the hook must
        // be registered just once. The state was built before this registration, so at exit
        // closeAll runs before the table is destroyed.
        static bool hooked = false;
        if (!hooked) std::atexit(&Fonts::closeAll); // fonts hold FreeType memory until closed
        hooked = true;
    }
    std::string error;
    auto file = findFile(style, &error);
    if (!file) {
        if (!s.warned) Log::error(error);
        s.warned = true;
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file->c_str(), pixelSize);
    if (!font) {
        if (!s.warned) Log::error("Cannot open the font " + *file + ": " + TTF_GetError());
        s.warned = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    s.open[key] = font;
    return font;
}

void Fonts::closeAll() {
    State& s = state();
    for (auto& [key, font] : s.open) TTF_CloseFont(font);
    s.open.clear();
    if (s.ttfStarted && TTF_WasInit()) TTF_Quit();
    s.ttfStarted = false;
}

} // namespace wd
