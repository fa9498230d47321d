/*
 * Draws small flags out of flat coloured shapes. The build function makes the parent object and a
 * Painter holding its size and base depth, then paint picks the shapes by code. When paint knows
 * no such code it returns false, and build draws a plain panel with the code's letters instead.
 * Either way a thin outline goes on top, so shapes inside a flag must keep to layers 0 to 2.
 */
#include "ui/FlagPicture.h"

#include "platform/core/GameObject.h"
#include "platform/render/ShapeMesh.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"

#include <cmath>
#include <vector>

namespace FlagPicture {
namespace {

using wd::Color;

// Each cast keeps only the low eight bits: 0xFF9933 shifted by 8 is 0xFF99, which leaves 0x99, so
// the colour is 255, 153, 51.
Color rgb(uint32_t hex) { return Color::bytes(uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex)); }

enum class Bands { Horizontal, Vertical };

struct Painter {
    wd::Transform* flag;
    wd::Vec2 size;
    int depth;

    void rect(wd::Vec2 at, wd::Vec2 extent, Color color, int layer = 0) {
        wd::UIBuilder::shape(flag, "Part", wd::ShapeStyle::rect(), extent, at, color, depth + layer);
    }
    // Equal bands; a weight above 1 makes that band so many times as wide.
    void bands(Bands direction, const std::vector<std::pair<uint32_t, float>>& colours) {
        // Shares the length out by weight, starting from the positive end. Weights 1, 2, 1 on a
        // height of 40 give extents 10, 20, 10 centred at 15, 0 and -15. The weights must add up
        // to more than zero, since their total is a divisor.
        float total = 0;
        for (const auto& c : colours) total += c.second;
        const float length = direction == Bands::Horizontal ? size.y : size.x;
        float from = length / 2;
        for (const auto& [hex, weight] : colours) {
            const float extent = length * weight / total;
            const float middle = from - extent / 2;
            // Horizontal bands run from the top down. Vertical ones negate the position, so the
            // first colour lands on the left.
            if (direction == Bands::Horizontal) rect({0, middle}, {size.x, extent}, rgb(hex));
            else rect({-middle, 0}, {extent, size.y}, rgb(hex));
            from -= extent;
        }
    }
    void shape(const wd::ShapeStyle& style, wd::Vec2 at, wd::Vec2 extent, uint32_t hex, int layer) {
        wd::UIBuilder::shape(flag, "Part", style, extent, at, rgb(hex), depth + layer);
    }
};

// Ten corners 36 degrees apart, the first pointing straight up. Even ones lie on the full radius
// and odd ones at 0.4 of it, which makes five points.
wd::ShapeStyle star(float radius) {
    std::vector<wd::Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float angle = float(M_PI) / 2 + float(i) * float(M_PI) / 5;
        const float r = i % 2 == 0 ? radius : radius * 0.4f;
        points.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return wd::ShapeStyle::polygon(points);
}

bool paint(Painter& p, const std::string& code) {
    const wd::Vec2 s = p.size;
    if (code == "in") {
        p.bands(Bands::Horizontal, {{0xFF9933, 1}, {0xFFFFFF, 1}, {0x138808, 1}});
        // The disc is filled white like the band behind it, so only its blue outline stands out.
        p.shape(wd::ShapeStyle::ellipse().withOutline(1.5f, rgb(0x000080)), {0, 0}, {s.y / 3.4f, s.y / 3.4f}, 0xFFFFFF, 1);
    } else if (code == "us") {
        std::vector<std::pair<uint32_t, float>> stripes;
        for (int i = 0; i < 7; ++i) stripes.push_back({i % 2 == 0 ? 0xB22234u : 0xFFFFFFu, 1});
        p.bands(Bands::Horizontal, stripes);
        // On a 60 × 40 flag this is 24 × 20 centred at (-18, 10), which reaches exactly into the
        // upper left corner.
        p.rect({-s.x * 0.3f, s.y * 0.25f}, {s.x * 0.4f, s.y * 0.5f}, rgb(0x3C3B6E), 1);
    } else if (code == "gb") {
        p.rect({0, 0}, s, rgb(0x012169));
        // The white cross lies under a narrower red one. On a height of 50 the arms are 17 and 10
        // wide, which leaves 3.5 of white on each side of the red.
        p.rect({0, 0}, {s.x, s.y * 0.34f}, rgb(0xFFFFFF), 1);
        p.rect({0, 0}, {s.y * 0.34f, s.y}, rgb(0xFFFFFF), 1);
        p.rect({0, 0}, {s.x, s.y * 0.2f}, rgb(0xC8102E), 2);
        p.rect({0, 0}, {s.y * 0.2f, s.y}, rgb(0xC8102E), 2);
    } else if (code == "de") {
        p.bands(Bands::Horizontal, {{0x000000, 1}, {0xDD0000, 1}, {0xFFCE00, 1}});
    } else if (code == "fr") {
        p.bands(Bands::Vertical, {{0x0055A4, 1}, {0xFFFFFF, 1}, {0xEF4135, 1}});
    } else if (code == "es") {
        p.bands(Bands::Horizontal, {{0xAA151B, 1}, {0xF1BF00, 2}, {0xAA151B, 1}});
    } else if (code == "it") {
        p.bands(Bands::Vertical, {{0x009246, 1}, {0xFFFFFF, 1}, {0xCE2B37, 1}});
    } else if (code == "ru") {
        p.bands(Bands::Horizontal, {{0xFFFFFF, 1}, {0x0039A6, 1}, {0xD52B1E, 1}});
    } else if (code == "br") {
        p.rect({0, 0}, s, rgb(0x009C3B));
        // These are half extents, so the diamond spans 84% of the width and 80% of the height.
        const float w = s.x * 0.42f, h = s.y * 0.4f;
        p.shape(wd::ShapeStyle::polygon({{-w, 0}, {0, h}, {w, 0}, {0, -h}}), {0, 0}, {2 * w, 2 * h}, 0xFFDF00, 1);
        p.shape(wd::ShapeStyle::ellipse(), {0, 0}, {s.y * 0.42f, s.y * 0.42f}, 0x002776, 2);
    } else if (code == "vn") {
        p.rect({0, 0}, s, rgb(0xDA251D));
        const float r = s.y * 0.32f;
        p.shape(star(r), {0, 0}, {2 * r, 2 * r}, 0xFFFF00, 1);
    } else {
        return false;
    }
    return true;
}

} // namespace

// Repeats the codes that paint handles, so a new flag must be added in both places or the two will
// disagree. The match is exact, so "US" is not found.
bool isDrawn(const std::string& code) {
    static const char* drawn[] = {"in", "us", "gb", "de", "fr", "es", "it", "ru", "br", "vn"};
    for (const char* d : drawn)
        if (code == d) return true;
    return false;
}

wd::GameObject* build(wd::Transform* parent, const std::string& code, wd::Vec2 size, wd::Vec2 at, int depth) {
    wd::GameObject* flag = wd::GameObject::create("Flag_" + code, parent);
    flag->transform().setLocalPosition({at.x, at.y, 0});
    Painter painter{&flag->transform(), size, depth};
    if (!paint(painter, code)) {
        const wd::Theme& th = wd::Theme::current();
        painter.rect({0, 0}, size, th.secondary);
        wd::Label* letters = wd::UIBuilder::label(&flag->transform(), "Code", code, th.smallSize);
        letters->depth = depth + 1;
    }
    // A thin frame keeps white bands apart from a white card.
    wd::ShapeStyle frame = wd::ShapeStyle::rect().withOutline(1, Color::bytes(40, 40, 40, 160));
    // Without a fill only the outline is drawn; a filled shape at this depth would cover the flag.
    frame.filled = false;
    wd::UIBuilder::shape(&flag->transform(), "Frame", frame, size, {0, 0}, Color::white(), depth + 3);
    return flag;
}

} // namespace FlagPicture
