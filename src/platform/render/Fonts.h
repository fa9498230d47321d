#pragma once
#include <optional>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace wd {

enum class FontStyle { Regular, Bold };

// The game's typeface, opened with SDL_ttf at the pixel sizes asked for. The files come from a
// Debian font package (fonts-dejavu-core); WRECKDOLL_FONT and WRECKDOLL_FONT_BOLD name others.
class Fonts {
public:
    // The font at this pixel size, or null when no font file exists (logged once, with the fix).
    static TTF_Font* get(FontStyle style, int pixelSize);
    // The file used for a style, or nothing with `error` saying what is missing and how to fix it.
    static std::optional<std::string> findFile(FontStyle style, std::string* error = nullptr);
    static bool available(std::string* error = nullptr);
    // Closes every open font (before SDL_ttf shuts down).
    static void closeAll();
};

} // namespace wd
