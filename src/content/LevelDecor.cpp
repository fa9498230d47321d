/*
 * Reads decor entries and draws each landmark as a small stack of sprites without colliders.
 * parseDecor checks an entry and expands a row into separate Decor values, so a row no longer
 * exists when building starts. buildDecor then creates one object per landmark, and paint picks
 * the drawing by kind and issues its shapes through Painter. Drawings are written in the kind's
 * own units with the origin at `at`, and Painter applies the scale.
 */
#include "content/LevelDecor.h"

#include "content/JsonFile.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

namespace content {
namespace {

// The names parseDecor accepts. A new kind needs an entry here and a branch in paint; with the
// entry alone it would pass the check and build an object with nothing in it.
const char* const kKinds[] = {"mountain", "hill", "tree", "pine", "house", "tower", "cloud", "post", "rock", "fence"};

// Refers to the landmark's object without owning it and lives only for one buildDecor call.
struct Painter {
    wd::GameObject& root;
    float scale;

    // Adds one child sprite. Size, centre, outline width and polygon points come in unscaled and
    // are multiplied here, so callers must not apply the scale themselves. An outline of 0 draws
    // none.
    void shape(wd::ShapeStyle style, wd::Vec2 size, wd::Vec2 centre, wd::Color color, int order, float outline = 0,
               wd::Color edge = wd::Color::bytes(40, 34, 30)) {
        wd::GameObject* o = wd::GameObject::create("Shape", &root.transform());
        o->transform().setLocalPosition(wd::Vec3(centre * scale, 0));
        auto* s = o->addComponent<wd::SpriteRenderer>();
        if (outline > 0) style.withOutline(outline * scale, edge);
        // A polygon carries its size in its points, so those are scaled and the sprite size stays
        // 1 by 1. That is why callers pass {} as the size of a polygon. At scale 2 the point (-5,
        // 6) becomes (-10, 12). The style was passed by value, so the caller's points are
        // untouched.
        if (style.kind == wd::ShapeKind::Polygon) {
            for (wd::Vec2& p : style.points) p *= scale;
            s->setSize({1, 1});
        } else {
            s->setSize(size * scale);
        }
        s->setShape(std::move(style));
        s->color = color;
        s->sortingOrder = order;
    }
};

// Factors below 1 darken, and alpha is kept. Deriving edges this way lets them follow a colour
// given in the data.
wd::Color darker(wd::Color c, float f) { return wd::Color(c.r * f, c.g * f, c.b * f, c.a); }

// `color` replaces only the kind's main colour; details such as trunks, roofs and windows keep
// theirs. The sorting orders run from -29 for clouds to -15 for the sign on a post, all below the
// ground's 0, so landmarks stay behind the level.
void paint(Painter& p, const std::string& kind, std::optional<wd::Color> color) {
    using wd::ShapeStyle;
    using wd::Vec2;
    if (kind == "mountain") {
        const wd::Color c = color.value_or(wd::Color::bytes(104, 120, 150));
        p.shape(ShapeStyle::polygon({{-24, 0}, {-4, 26}, {2, 22}, {24, 0}}), {}, {0, 0}, c, -28);
        // The light cap shares the peak points (-4, 26) and (2, 22) with the mountain. At x = -7.5
        // the left slope is about 21.5 high, so the cap's left corner lies on the edge. Moving the
        // peak means moving both polygons.
        p.shape(ShapeStyle::polygon({{-7.5f, 21.5f}, {-4, 26}, {2, 22}, {0.5f, 19}}), {}, {0, 0}, wd::Color::bytes(238, 242, 248), -27);
    } else if (kind == "hill") {
        const wd::Color c = color.value_or(wd::Color::bytes(98, 140, 96));
        // The ellipse is centred on the foot, so half of its height of 14 lies below `at` and the
        // hill rises 7.
        p.shape(ShapeStyle::ellipse(), {30, 14}, {0, 0}, c, -24, 0.2f, darker(c, 0.7f));
    } else if (kind == "tree") {
        const wd::Color c = color.value_or(wd::Color::bytes(72, 138, 70));
        p.shape(ShapeStyle::roundedRect(0.2f), {0.9f, 5}, {0, 2.5f}, wd::Color::bytes(110, 74, 46), -19, 0.12f);
        p.shape(ShapeStyle::ellipse(), {5, 4.4f}, {0, 6}, c, -18, 0.14f, darker(c, 0.55f));
        p.shape(ShapeStyle::ellipse(), {3.4f, 3}, {-1.4f, 4.8f}, darker(c, 0.9f), -18, 0.14f, darker(c, 0.55f));
    } else if (kind == "pine") {
        const wd::Color c = color.value_or(wd::Color::bytes(46, 110, 76));
        p.shape(ShapeStyle::rect(), {0.7f, 2}, {0, 1}, wd::Color::bytes(100, 70, 44), -19, 0.1f);
        // Three tiers start at heights 1.5, 3.5 and 5.5 with half widths 3.4, 2.6 and 1.8. Each is
        // 3.2 high, so neighbours overlap by 1.2, and the rising order puts the upper tier in
        // front.
        for (int i = 0; i < 3; ++i) {
            const float y = 1.5f + float(i) * 2.0f, w = 3.4f - float(i) * 0.8f;
            p.shape(ShapeStyle::polygon({{-w, y}, {w, y}, {0, y + 3.2f}}), {}, {0, 0}, c, -18 + i, 0.12f, darker(c, 0.55f));
        }
    } else if (kind == "house") {
        const wd::Color c = color.value_or(wd::Color::bytes(214, 190, 150));
        p.shape(ShapeStyle::rect(), {8, 6}, {0, 3}, c, -19, 0.15f);
        p.shape(ShapeStyle::polygon({{-5, 6}, {5, 6}, {0, 10}}), {}, {0, 0}, wd::Color::bytes(170, 70, 56), -18, 0.15f);
        p.shape(ShapeStyle::rect(), {1.6f, 1.6f}, {-2, 3.6f}, wd::Color::bytes(120, 170, 210), -17, 0.12f);
        p.shape(ShapeStyle::rect(), {1.6f, 3}, {2, 1.5f}, wd::Color::bytes(120, 84, 56), -17, 0.12f);
    } else if (kind == "tower") {
        const wd::Color c = color.value_or(wd::Color::bytes(120, 132, 156));
        p.shape(ShapeStyle::rect(), {7, 30}, {0, 15}, c, -26, 0.2f, darker(c, 0.6f));
        // Windows stand at x -1.6 and 1.6, in rows from 4 to 25; the top row ends at 26, inside
        // the tower's height of 30.
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 2; ++col)
                p.shape(ShapeStyle::rect(), {1.4f, 2}, {-1.6f + 3.2f * float(col), 4 + 4.2f * float(row)},
                        wd::Color::bytes(236, 214, 140), -25);
    } else if (kind == "cloud") {
        const wd::Color c = color.value_or(wd::Color(1, 1, 1, 0.85f));
        p.shape(ShapeStyle::ellipse(), {8, 3.6f}, {0, 0}, c, -29);
        p.shape(ShapeStyle::ellipse(), {4.6f, 4}, {-1.4f, 1.4f}, c, -29);
        p.shape(ShapeStyle::ellipse(), {3.6f, 3}, {1.8f, 1.1f}, c, -29);
    } else if (kind == "post") {
        const wd::Color c = color.value_or(wd::Color::bytes(232, 196, 64));
        p.shape(ShapeStyle::rect(), {0.35f, 4}, {0, 2}, wd::Color::bytes(90, 90, 96), -16, 0.08f);
        p.shape(ShapeStyle::roundedRect(0.2f), {2.6f, 1.3f}, {0, 4}, c, -15, 0.12f);
    } else if (kind == "rock") {
        const wd::Color c = color.value_or(wd::Color::bytes(136, 132, 128));
        p.shape(ShapeStyle::polygon({{-2.4f, 0}, {-1.6f, 1.6f}, {0.4f, 2.2f}, {2.2f, 1.1f}, {2.6f, 0}}), {}, {0, 0}, c, -17, 0.14f,
                darker(c, 0.5f));
    } else if (kind == "fence") {
        const wd::Color c = color.value_or(wd::Color::bytes(170, 124, 80));
        // Posts stand at -3, -1, 1 and 3; the rails below are 7 wide and reach a little past the
        // outer ones.
        for (int i = 0; i < 4; ++i) p.shape(ShapeStyle::rect(), {0.4f, 2.2f}, {-3 + 2.0f * float(i), 1.1f}, c, -16, 0.08f);
        p.shape(ShapeStyle::rect(), {7, 0.35f}, {0, 1.6f}, c, -16, 0.08f);
        p.shape(ShapeStyle::rect(), {7, 0.35f}, {0, 0.7f}, c, -16, 0.08f);
    }
}

} // namespace

void parseDecor(const nlohmann::json& entry, std::vector<Decor>& out, const std::string& what) {
    Decor d;
    d.kind = text(entry, "kind", what);
    if (std::find(std::begin(kKinds), std::end(kKinds), d.kind) == std::end(kKinds))
        throw ContentError(what + ": unknown decor kind " + d.kind);
    d.at = vec2(entry, "at", what);
    d.scale = number(entry, "scale", what, 1);
    if (!(d.scale > 0) || d.scale > 100) throw ContentError(what + ": a decor's scale is above 0 and at most 100");
    if (entry.contains("color")) d.color = color(entry, "color", what);
    // The fraction is cut before the range check, so 2.7 makes two landmarks and 0.5 is refused as
    // zero.
    const int count = int(number(entry, "count", what, 1));
    if (count < 1 || count > 200) throw ContentError(what + ": a decor row has 1 to 200 landmarks");
    // "step" is required only for a row; a single landmark ignores it.
    const wd::Vec2 step = count > 1 ? vec2(entry, "step", what) : wd::Vec2(0, 0);
    for (int i = 0; i < count; ++i) {
        // In a row the scale swings by at most 12 percent, by a fixed formula that gives the same
        // result on every load: the first landmark keeps the given scale, and the second gets
        // about 1.09 times it. Spacing is not affected.
        Decor one = d;
        one.at = d.at + step * float(i);
        // Rows vary a little so that they do not read as stamps.
        if (count > 1) one.scale = d.scale * (1.0f + 0.12f * std::sin(float(i) * 2.3f));
        out.push_back(one);
    }
}

void buildDecor(wd::GameObject& parent, const Decor& decor, int index) {
    // The index keeps names apart when a kind occurs more than once, as in "Decor3_tree".
    wd::GameObject* root = wd::GameObject::create("Decor" + std::to_string(index) + "_" + decor.kind, &parent.transform());
    root->transform().setLocalPosition(wd::Vec3(decor.at, 0));
    Painter painter{*root, decor.scale};
    paint(painter, decor.kind, decor.color);
}

} // namespace content
