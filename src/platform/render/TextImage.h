#pragma once
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Fonts.h"

#include <cstdint>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace wd {

enum class TextAlign { Left, Center, Right };
enum class TextEffect { None, Shadow, Outline };

struct TextStyle {
    int pixelSize = 24;
    FontStyle font = FontStyle::Regular;
    Color color = Color::white(); // of text outside colour tags; its alpha applies to all of it
    TextAlign align = TextAlign::Left;
    int maxWidth = 0; // pixels; wraps at spaces when > 0
    float lineSpacing = 1.0f;
    bool colorTags = true;
    TextEffect effect = TextEffect::None;
    Color effectColor = Color(0, 0, 0, 0.5f);
    int effectDistance = 2; // pixels
    bool operator==(const TextStyle&) const = default;
};

// A text rasterised into a picture: lines broken at '\n' and, with a maximum width, at spaces;
// each colour run drawn in its colour. Rebuilt only when the text or the style changes.
class TextImage {
public:
    TextImage() = default;
    ~TextImage();
    TextImage(const TextImage&) = delete;
    TextImage& operator=(const TextImage&) = delete;

    // False when no font is available (the picture is then empty).
    bool update(const std::string& text, const TextStyle& style);
    int width() const { return width_; }
    int height() const { return height_; }
    int lineCount() const { return lines_; }
    SDL_Texture* texture(SDL_Renderer* renderer) const;
    SDL_Surface* surface() const { return surface_; }
    // Grows with every rebuild of the picture (its textures are keyed by this object and it).
    uint64_t version() const { return version_; }

    // Size in pixels the text would take, without rasterising it.
    static Vec2 measure(const std::string& text, const TextStyle& style);

private:
    std::string text_;
    TextStyle style_;
    bool built_ = false;
    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0, lines_ = 0;
    uint64_t version_ = 0;
};

} // namespace wd
