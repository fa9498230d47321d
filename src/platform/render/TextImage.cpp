/*
 * Turns styled text into an ARGB surface and hands it out as a cached texture. Text is split into
 * coloured runs, laid out as lines of measured pieces, rendered piece by piece in white and
 * blended into the surface in each piece's colour. Measuring and building share the same layout,
 * so both break lines at the same places. The texture comes from the last successful update, so
 * update has to run first, and again after a change of text or style.
 */
#include "platform/render/TextImage.h"

#include "platform/render/TextMarkup.h"
#include "platform/render/TextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace wd {

namespace {

// One colour's stretch of a line: a single word or space while lines are being broken, a longer
// run once neighbours are merged. The width is in pixels.
struct Piece {
    std::string text;
    Color color;
    int width = 0;
};
using Line = std::vector<Piece>;

int textWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits runs into lines: at '\n', and at spaces when a line would pass `maxWidth`.
std::vector<Line> layout(TTF_Font* font, const std::string& text, const TextStyle& style) {
    std::vector<TextRun> runs = style.colorTags ? parseColorTags(text) : std::vector<TextRun>{TextRun{text, std::nullopt}};
    // Starting with one line means empty text still measures one line high.
    std::vector<Line> lines(1);
    int lineWidth = 0;
    auto place = [&](const std::string& word, const Color& color) {
        if (word.empty()) return;
        int w = textWidth(font, word);
        bool isSpace = word == " ";
        // A word too wide for any line stays whole, since an empty line never wraps. With a
        // maximum of 100, a word of 60, a space of 10 and a word of 50 make 120, so the space is
        // dropped and the second word opens a new line.
        if (style.maxWidth > 0 && lineWidth + w > style.maxWidth && lineWidth > 0 && !isSpace) {
            // Drop the trailing space of the line being closed.
            if (!lines.back().empty() && lines.back().back().text == " ") {
                lineWidth -= lines.back().back().width;
                lines.back().pop_back();
            }
            lines.emplace_back();
            lineWidth = 0;
        }
        // When wrapping, lines after the first do not begin with spaces; the first keeps its
        // indent.
        if (isSpace && lineWidth == 0 && lines.size() > 1 && style.maxWidth > 0) return;
        lines.back().push_back(Piece{word, color, w});
        lineWidth += w;
    };
    for (const TextRun& run : runs) {
        // Alpha is set to 1 here because update applies the style's alpha once to all pieces; an
        // alpha given by a tag is dropped.
        Color color = run.color ? run.color->withAlpha(1) : style.color.withAlpha(1);
        std::string word;
        // Going byte by byte is fine for UTF-8: neither separator can occur inside a multi-byte
        // character.
        for (char c : run.text) {
            if (c == '\n') {
                place(word, color);
                word.clear();
                lines.emplace_back();
                lineWidth = 0;
            } else if (c == ' ') {
                place(word, color);
                word.clear();
                place(" ", color);
            } else {
                word += c;
            }
        }
        place(word, color);
    }
    // Merge neighbouring pieces of one colour so that kerning inside a run is kept.
    for (Line& line : lines) {
        Line merged;
        for (Piece& p : line) {
            if (!merged.empty() && merged.back().color == p.color) merged.back().text += p.text;
            else merged.push_back(std::move(p));
        }
        // Kerning can make a merged run's width differ from the sum of its words, so it is
        // measured again. The line breaks stay as chosen.
        for (Piece& p : merged) p.width = textWidth(font, p.text);
        line.swap(merged);
    }
    return lines;
}

int lineWidthOf(const Line& line) {
    int w = 0;
    for (const Piece& p : line) w += p.width;
    return w;
}

// Straight-alpha "over" of a white coverage surface tinted by `color` into an ARGB8888 canvas.
void compose(SDL_Surface* canvas, SDL_Surface* glyphs, int x0, int y0, const Color& color) {
    SDL_Surface* src = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                           ? glyphs
                           : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return;
    const float cr = color.r, cg = color.g, cb = color.b, ca = color.a;
    for (int y = 0; y < src->h; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= canvas->h) continue;
        const uint32_t* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
        uint32_t* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(canvas->pixels) + ty * canvas->pitch);
        for (int x = 0; x < src->w; ++x) {
            int tx = x0 + x;
            if (tx < 0 || tx >= canvas->w) continue;
            float sa = float(s[x] >> 24) / 255.0f * ca;
            // Besides saving work, this keeps oa above zero, which mix divides by.
            if (sa <= 0) continue;
            uint32_t dv = d[tx];
            float da = float(dv >> 24) / 255.0f;
            float dr = float((dv >> 16) & 255) / 255.0f, dg = float((dv >> 8) & 255) / 255.0f, db = float(dv & 255) / 255.0f;
            float oa = sa + da * (1 - sa);
            // Colours are weighted by their share of the final alpha: 0.5 over 0.5 gives 0.75, two
            // thirds from the source and one third from the canvas.
            auto mix = [&](float sc, float dc) { return (sc * sa + dc * da * (1 - sa)) / oa; };
            d[tx] = (uint32_t(Color::toByte(oa)) << 24) | (uint32_t(Color::toByte(mix(cr, dr))) << 16) |
                    (uint32_t(Color::toByte(mix(cg, dg))) << 8) | uint32_t(Color::toByte(mix(cb, db)));
        }
    }
    if (src != glyphs) SDL_FreeSurface(src);
}

} // namespace

TextImage::~TextImage() {
    // Textures are keyed by this address, so they must go before another object can reuse it.
    TextureCache::forgetOwner(this);
    if (surface_) SDL_FreeSurface(surface_);
}

Vec2 TextImage::measure(const std::string& text, const TextStyle& style) {
    TTF_Font* font = Fonts::get(style.font, style.pixelSize);
    if (!font) return Vec2(0, 0);
    auto lines = layout(font, text, style);
    int w = 0;
    for (auto& l : lines) w = std::max(w, lineWidthOf(l));
    float lineHeight = float(TTF_FontLineSkip(font)) * style.lineSpacing;
    // The last line counts its font height, not a full skip: three lines with skip 30 and height
    // 28 take 88. Effect padding is not included; update adds it.
    return Vec2(float(w), lineHeight * float(lines.size() - 1) + float(TTF_FontHeight(font)));
}

bool TextImage::update(const std::string& text, const TextStyle& style) {
    if (built_ && text == text_ && style == style_) return surface_ != nullptr || text.empty();
    text_ = text;
    style_ = style;
    built_ = true;
    // Raised before anything can fail, so textures of the old surface are not taken for the new
    // one.
    ++version_;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    width_ = height_ = lines_ = 0;
    TTF_Font* font = Fonts::get(style.font, style.pixelSize);
    if (!font) return false;
    auto lines = layout(font, text, style);
    lines_ = int(lines.size());
    int w = 0;
    for (auto& l : lines) w = std::max(w, lineWidthOf(l));
    const int lineSkip = int(std::lround(float(TTF_FontLineSkip(font)) * style.lineSpacing));
    // At least 1 with an effect, because the outline loops below step by this distance and would
    // not end at 0.
    const int pad = style.effect == TextEffect::None ? 0 : std::max(1, style.effectDistance);
    width_ = w + pad * 2;
    height_ = lineSkip * (lines_ - 1) + TTF_FontHeight(font) + pad * 2;
    if (w == 0) {
        width_ = height_ = 0;
        return true;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) return false;
    SDL_FillRect(surface_, nullptr, 0);
    const float alpha = style.color.a;
    auto drawAll = [&](int dx, int dy, const Color* override) {
        for (int li = 0; li < lines_; ++li) {
            const Line& line = lines[size_t(li)];
            int lw = lineWidthOf(line);
            // Lines align within the widest one: 60 in 100 starts at 0, 20 or 40 for left, centre
            // or right.
            int x = pad + (style.align == TextAlign::Left ? 0 : style.align == TextAlign::Center ? (w - lw) / 2 : w - lw);
            int y = pad + li * lineSkip;
            for (const Piece& p : line) {
                // Pieces of spaces alone render nothing but still move x on.
                if (p.text.find_first_not_of(' ') != std::string::npos) {
                    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, p.text.c_str(), SDL_Color{255, 255, 255, 255});
                    if (glyphs) {
                        Color c = override ? *override : p.color.withAlpha(alpha);
                        compose(surface_, glyphs, x + dx, y + dy, c);
                        SDL_FreeSurface(glyphs);
                    }
                }
                x += p.width;
            }
        }
    };
    // The effect goes in first so the text lies over it. Its alpha is scaled by the text's, so
    // both fade together.
    if (style.effect != TextEffect::None) {
        Color ec = style.effectColor.withAlpha(style.effectColor.a * alpha);
        int d = pad;
        if (style.effect == TextEffect::Shadow) {
            drawAll(d, d, &ec);
        } else {
            // A distance of 2 gives offsets -2, 0 and 2 each way: eight copies around the skipped
            // middle.
            for (int oy = -d; oy <= d; oy += d)
                for (int ox = -d; ox <= d; ox += d)
                    if (ox || oy) drawAll(ox, oy, &ec);
        }
    }
    drawAll(0, 0, nullptr);
    return true;
}

SDL_Texture* TextImage::texture(SDL_Renderer* renderer) const {
    return surface_ ? TextureCache::get(renderer, this, version_, surface_) : nullptr;
}

} // namespace wd
