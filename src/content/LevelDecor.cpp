/*
 * Turns the "decor" entries of a level into background pictures made of plain shapes. One table
 * maps a kind's name to the function that paints it; the list of names, the check in parseDecor
 * and the drawing in buildDecor all read that table, so an entry added there is known to all
 * three. parseDecor comes first and expands a row into single Decor values; buildDecor then makes
 * one object per value and relies on the kind having been checked. Every sorting order used here
 * is negative, which keeps the pictures behind the ground pieces, drawn at 0 and above.
 */
#include "content/LevelDecor.h"

#include "content/ItemKinds.h"
#include "content/JsonFile.h"
#include "core/FarLandmark.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>
#include <map>

namespace content {
namespace {

// Carries the landmark's object and scale through one painter call. Painters work in the kind's
// own units around the object's origin and leave the scaling to shape(). It holds only a
// reference, so the object must outlive it.
struct Painter {
    wd::GameObject& root;
    float scale;

    // Adds one child object per shape. Offset, size and outline are all multiplied by `scale`, so
    // the parts keep fitting together: at scale 2 the tree's trunk of 0.9 by 5 centred at 2.5
    // becomes 1.8 by 10 centred at 5, with its foot still at 0.
    void shape(wd::ShapeStyle style, wd::Vec2 size, wd::Vec2 centre, wd::Color color, int order, float outline = 0,
               wd::Color edge = wd::Color::bytes(40, 34, 30)) {
        wd::GameObject* o = wd::GameObject::create("Shape", &root.transform());
        o->transform().setLocalPosition(wd::Vec3(centre * scale, 0));
        auto* s = o->addComponent<wd::SpriteRenderer>();
        if (outline > 0) style.withOutline(outline * scale, edge);
        // A polygon carries its measures in its points, so those are scaled and the sprite's size
        // stays 1 by 1. The `size` argument is not read for polygons, which is why painters pass
        // {} there.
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

// Scales the three colour channels and keeps alpha, so an edge is as opaque as its fill. The
// factor is expected to lie between 0 and 1.
wd::Color darker(wd::Color c, float f) { return wd::Color(c.r * f, c.g * f, c.b * f, c.a); }

using Paint = void (*)(Painter& p, std::optional<wd::Color> color);

// Each kind paints itself at the size of `scale` 1; a colour replaces its main colour.
const std::map<std::string, Paint>& painters() {
    using wd::ShapeStyle;
    using wd::Vec2;
    // Built on the first call and kept for good, so references into it stay valid. The lambdas
    // must capture nothing, since Paint is a plain function pointer.
    static const std::map<std::string, Paint> table = {
        {"mountain",
         [](Painter& p, std::optional<wd::Color> color) {
             const wd::Color c = color.value_or(wd::Color::bytes(104, 120, 150));
             // The slopes run on far below the foot, so a mountain stood higher than the ground in
             // front of it never shows a flat base hanging in the sky; the ground hides the rest.
             constexpr float kRoots = 40;
             // The feet are the slopes carried on to -40. The left one falls 26 over 20, so 40
             // further down moves it 40 * 20 / 26, about 30.8, out to -54.8; the right one falls
             // 22 over 22, so it moves 40 out to 64. Changing a peak point means working out its
             // foot again, or the slope changes angle.
             p.shape(ShapeStyle::polygon({{-24 - kRoots * 20 / 26, -kRoots}, {-4, 26}, {2, 22}, {24 + kRoots, -kRoots}}), {},
                     {0, 0}, c, -28);
             // A small cap on the peak: seen close up, a big white one fills the sky.
             p.shape(ShapeStyle::polygon({{-6.3f, 23}, {-4, 26}, {2, 22}, {0.6f, 20.8f}}), {}, {0, 0},
                     wd::Color::bytes(226, 232, 242), -27);
         }},
        {"hill",
         [](Painter& p, std::optional<wd::Color> color) {
             const wd::Color c = color.value_or(wd::Color::bytes(98, 140, 96));
             // The ellipse is centred on the landmark's position, so half of its height of 14 lies
             // below: the visible hill rises 7 above `at`.
             p.shape(ShapeStyle::ellipse(), {30, 14}, {0, 0}, c, -24, 0.2f, darker(c, 0.7f));
         }},
        {"tree",
         [](Painter& p, std::optional<wd::Color> color) {
             const wd::Color c = color.value_or(wd::Color::bytes(72, 138, 70));
             p.shape(ShapeStyle::roundedRect(0.2f), {0.9f, 5}, {0, 2.5f}, wd::Color::bytes(110, 74, 46), -19, 0.12f);
             // The crown spans 3.8 to 8.2 and is ordered in front of the trunk, so it hides the
             // trunk's top end at 5.
             p.shape(ShapeStyle::ellipse(), {5, 4.4f}, {0, 6}, c, -18, 0.14f, darker(c, 0.55f));
             p.shape(ShapeStyle::ellipse(), {3.4f, 3}, {-1.4f, 4.8f}, darker(c, 0.9f), -18, 0.14f, darker(c, 0.55f));
         }},
        {"pine",
         [](Painter& p, std::optional<wd::Color> color) {
             const wd::Color c = color.value_or(wd::Color::bytes(46, 110, 76));
             p.shape(ShapeStyle::rect(), {0.7f, 2}, {0, 1}, wd::Color::bytes(100, 70, 44), -19, 0.1f);
             for (int i = 0; i < 3; ++i) {
                 // Three tiers start at 1.5, 3.5 and 5.5 with half widths 3.4, 2.6 and 1.8. Each
                 // is 3.2 tall, so its tip reaches past the base of the next, and the rising order
                 // draws the upper tier over it.
                 const float y = 1.5f + float(i) * 2.0f, w = 3.4f - float(i) * 0.8f;
                 p.shape(ShapeStyle::polygon({{-w, y}, {w, y}, {0, y + 3.2f}}), {}, {0, 0}, c, -18 + i, 0.12f, darker(c, 0.55f));
             }
         }},
        {"house",
         [](Painter& p, std::optional<wd::Color> color) {
             const wd::Color c = color.value_or(wd::Color::bytes(214, 190, 150));
             p.shape(ShapeStyle::rect(), {8, 6}, {0, 3}, c, -19, 0.15f);
             // The roof starts at the top of the walls and overhangs them by 1 on both sides.
             // Window and door are ordered in front of the walls.
             p.shape(ShapeStyle::polygon({{-5, 6}, {5, 6}, {0, 10}}), {}, {0, 0}, wd::Color::bytes(170, 70, 56), -18, 0.15f);
             p.shape(ShapeStyle::rect(), {1.6f, 1.6f}, {-2, 3.6f}, wd::Color::bytes(120, 170, 210), -17, 0.12f);
             p.shape(ShapeStyle::rect(), {1.6f, 3}, {2, 1.5f}, wd::Color::bytes(120, 84, 56), -17, 0.12f);
         }},
        {"tower",
         [](Painter& p, std::optional<wd::Color> color) {
             const wd::Color c = color.value_or(wd::Color::bytes(120, 132, 156));
             p.shape(ShapeStyle::rect(), {7, 30}, {0, 15}, c, -26, 0.2f, darker(c, 0.6f));
             // Rows stand from 4 up to 25 and columns at -1.6 and 1.6, which keeps the windows
             // inside the wall of 7 by 30. A change to the wall needs these steps changed too.
             for (int row = 0; row < 6; ++row)
                 for (int col = 0; col < 2; ++col)
                     p.shape(ShapeStyle::rect(), {1.4f, 2}, {-1.6f + 3.2f * float(col), 4 + 4.2f * float(row)},
                             wd::Color::bytes(236, 214, 140), -25);
         }},
        {"cloud",
         [](Painter& p, std::optional<wd::Color> color) {
             // A given colour replaces the alpha as well, so the see-through look comes only with
             // the default. Order -29 is the lowest in the table and puts clouds behind mountains.
             const wd::Color c = color.value_or(wd::Color(1, 1, 1, 0.85f));
             p.shape(ShapeStyle::ellipse(), {8, 3.6f}, {0, 0}, c, -29);
             p.shape(ShapeStyle::ellipse(), {4.6f, 4}, {-1.4f, 1.4f}, c, -29);
             p.shape(ShapeStyle::ellipse(), {3.6f, 3}, {1.8f, 1.1f}, c, -29);
         }},
        {"post",
         [](Painter& p, std::optional<wd::Color> color) {
             const wd::Color c = color.value_or(wd::Color::bytes(232, 196, 64));
             p.shape(ShapeStyle::rect(), {0.35f, 4}, {0, 2}, wd::Color::bytes(90, 90, 96), -16, 0.08f);
             p.shape(ShapeStyle::roundedRect(0.2f), {2.6f, 1.3f}, {0, 4}, c, -15, 0.12f);
         }},
        {"rock",
         [](Painter& p, std::optional<wd::Color> color) {
             const wd::Color c = color.value_or(wd::Color::bytes(136, 132, 128));
             p.shape(ShapeStyle::polygon({{-2.4f, 0}, {-1.6f, 1.6f}, {0.4f, 2.2f}, {2.2f, 1.1f}, {2.6f, 0}}), {}, {0, 0}, c, -17,
                     0.14f, darker(c, 0.5f));
         }},
        {"fence",
         [](Painter& p, std::optional<wd::Color> color) {
             const wd::Color c = color.value_or(wd::Color::bytes(170, 124, 80));
             // Posts stand at -3, -1, 1 and 3; the rails are 7 wide and so reach half a unit past
             // the outer posts' centres.
             for (int i = 0; i < 4; ++i) p.shape(ShapeStyle::rect(), {0.4f, 2.2f}, {-3 + 2.0f * float(i), 1.1f}, c, -16, 0.08f);
             p.shape(ShapeStyle::rect(), {7, 0.35f}, {0, 1.6f}, c, -16, 0.08f);
             p.shape(ShapeStyle::rect(), {7, 0.35f}, {0, 0.7f}, c, -16, 0.08f);
         }},
    };
    return table;
}

} // namespace

// Names come out in alphabetical order, because the table is a std::map, and not in the order the
// entries are written.
const std::vector<std::string>& decorKinds() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, paint] : painters()) out.push_back(name);
        return out;
    }();
    return names;
}

const std::vector<PropSetting>& decorSettings() {
    static const std::vector<PropSetting> settings = [] {
        PropSetting color = PropSetting::color("color", "", "replaces the kind's own main colour");
        // parseDecor looks for this null and then leaves Decor::color empty, which sends the
        // painter to its own default.
        color.defaultValue = nullptr; // absent: the kind's own
        return std::vector<PropSetting>{
            PropSetting::vector2("at", 0, 0, "the foot of the (first) landmark").mustBeGiven(),
            PropSetting::number("scale", 1, 0.001, 100, true, "the size against the kind's own"),
            color,
            PropSetting::integer("count", 1, 1, 200, false, "how many landmarks stand in the row"),
            PropSetting::vector2("step", 0, 0, "from one landmark of the row to the next"),
        };
    }();
    return settings;
}

// All checks come before the first push_back, so an entry that throws leaves `out` as it was.
void parseDecor(const nlohmann::json& entry, std::vector<Decor>& out, const std::string& what) {
    Decor d;
    d.kind = text(entry, "kind", what);
    if (!painters().count(d.kind)) throw ContentError(what + ": unknown decor kind " + d.kind);
    const PropSettings s = resolveKindSettings(d.kind, decorSettings(), entry, what, {"kind"});
    d.at = s.vector2("at");
    d.scale = s.number("scale");
    if (!s.values()["color"].is_null()) d.color = s.color("color");
    const int count = int(s.integer("count"));
    // Asks the entry itself, because the resolved settings always hold a step: the default of (0,
    // 0) would stack the whole row on one spot.
    if (count > 1 && !entry.contains("step")) throw memberError(entry, "step", what, "must be given for a row of landmarks");
    const wd::Vec2 step = s.vector2("step");
    // With `at` (10, 0), step (6, 0) and count 3 the landmarks stand at x 10, 16 and 22, sized by
    // about 1, 1.09 and 0.88. The variation depends only on the index, so a level looks the same
    // on every load.
    for (int i = 0; i < count; ++i) {
        Decor one = d;
        one.at = d.at + step * float(i);
        // Rows vary a little so that they do not read as stamps.
        if (count > 1) one.scale = d.scale * (1.0f + 0.12f * std::sin(float(i) * 2.3f));
        out.push_back(one);
    }
}

// The kind must be one from the table, as parseDecor ensures; at() throws std::out_of_range
// otherwise. `index` goes only into the object's name.
void buildDecor(wd::GameObject& parent, const Decor& decor, int index, float overviewSize) {
    wd::GameObject* root = wd::GameObject::create("Decor" + std::to_string(index) + "_" + decor.kind, &parent.transform());
    root->transform().setLocalPosition(wd::Vec3(decor.at, 0));
    Painter painter{*root, decor.scale};
    painters().at(decor.kind)(painter, decor.color);
    // How much of a close camera's zoom the far kinds take (the rest stand in the level).
    static const std::map<std::string, float> farKinds = {{"mountain", 0.2f}, {"cloud", 0.35f}};
    // Only kinds listed above get a FarLandmark; the others stay fixed in the level like any
    // object. A new far kind needs a row in farKinds besides its painter.
    if (auto far = farKinds.find(decor.kind); far != farKinds.end()) {
        auto* landmark = root->addComponent<FarLandmark>();
        landmark->nearness = far->second;
        landmark->overviewSize = overviewSize;
    }
}

} // namespace content
