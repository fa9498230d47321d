/*
 * Turns "ground" entries into GroundPiece values, and those into solid objects with a picture.
 * parseGroundPiece looks up the entry's kind, checks its settings and runs the kind's function,
 * which appends one or more pieces. buildGroundPiece knows nothing of kinds: an empty outline
 * means a box built from `size`, anything else a polygon. Stairs therefore become a series of
 * boxes and a ramp a four-point outline, and a new kind needs no change to the building as long as
 * it fits one of these two forms.
 */
#include "content/LevelGround.h"

#include "content/ItemKinds.h"
#include "content/JsonFile.h"
#include "core/GameLayers.h"
#include "core/Ground.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

const wd::Color kEdge = wd::Color::bytes(46, 32, 22);
const wd::Color kGrass = wd::Color::bytes(112, 166, 72);
const wd::Color kGrassEdge = wd::Color::bytes(52, 92, 36);
constexpr float kGrassDepth = 0.55f;

// The earth is drawn white to light grey so that the ground colour tints it, darker at the bottom.
wd::ShapeStyle earth(wd::ShapeStyle style) {
    style.withGradient(wd::GradientDirection::Vertical, wd::Color::bytes(150, 150, 150), wd::Color::white());
    style.withOutline(0.14f, kEdge);
    return style;
}

// Callers with a polygon pass a size of 1 by 1, since the points already hold the measures; boxes
// pass their real size.
wd::SpriteRenderer* sprite(wd::GameObject& on, wd::ShapeStyle style, wd::Vec2 size, wd::Color color, int order) {
    auto* s = on.addComponent<wd::SpriteRenderer>();
    s->setShape(std::move(style));
    s->setSize(size);
    s->color = color;
    s->sortingOrder = order;
    return s;
}

void grassStrip(wd::GameObject& piece, wd::Vec2 from, wd::Vec2 to) {
    // A band hanging below the top edge, a little proud of it, with rounded blades at its ends.
    wd::GameObject* grass = wd::GameObject::create("Grass", &piece.transform());
    // Both offsets are vertical, so on a ramp the band follows the slope. A top from (-5, 2) to
    // (5, 2) gives the corners (-5.1, 2.12), (5.1, 2.12), (5, 1.45) and (-5, 1.45). `from` must be
    // the left end, or the widening at the ends would turn inwards.
    const wd::Vec2 down(0, -kGrassDepth);
    const wd::Vec2 up(0, 0.12f);
    std::vector<wd::Vec2> band = {from + up - wd::Vec2(0.1f, 0), to + up + wd::Vec2(0.1f, 0), to + down, from + down};
    sprite(*grass, wd::ShapeStyle::polygon(band).withOutline(0.1f, kGrassEdge), {1, 1}, kGrass, 2);
}

} // namespace

const std::map<std::string, GroundKind>& groundKinds() {
    // Shared by box and ramp. Stairs do not declare it, so their pieces keep GroundPiece's default
    // and every step gets grass.
    const PropSetting grass = PropSetting::flag("grass", true, true, "a strip of grass along the top");
    static const std::map<std::string, GroundKind> kinds = {
        {"box",
         {{PropSetting::vector2("center", 0, 0, "the middle of the block").mustBeGiven(),
           PropSetting::vector2("size", 1, 1, "width and height").mustBeGiven(), grass},
          [](const PropSettings& s, std::vector<GroundPiece>& out, const std::string& what) {
              GroundPiece p;
              p.center = s.vector2("center");
              p.size = s.vector2("size");
              // The vector setting is declared without a range, so zero and negative sides are
              // turned away here.
              if (p.size.x <= 0 || p.size.y <= 0) throw ContentError(what + ": a ground box needs a positive size");
              p.grass = s.flag("grass");
              out.push_back(p);
          }}},
        // Steps going down to the right from `top`, each a solid block `depth` deep below the top.
        {"stairs",
         {{PropSetting::vector2("top", 0, 0, "the top left corner of the first step").mustBeGiven(),
           PropSetting::integer("steps", 1, 1, 1000, true, "how many steps").mustBeGiven(),
           PropSetting::number("stepWidth", 1, 0.01, 1000, true, "the width of one step").mustBeGiven(),
           PropSetting::number("stepHeight", 1, 0.01, 1000, true, "the drop of one step").mustBeGiven(),
           PropSetting::number("depth", 1, 0.01, 10000, false, "how far below the top the stairs are solid").mustBeGiven()},
          [](const PropSettings& s, std::vector<GroundPiece>& out, const std::string& what) {
              // With top (0, 10), width 2, height 1 and depth 5, the first step has its top at 9
              // and its bottom at 5: centre (1, 7), size (2, 4). The second has centre (3, 6.5)
              // and size (2, 3). All steps share one bottom, so they get shorter to the right.
              const wd::Vec2 top = s.vector2("top");
              const int steps = int(s.integer("steps"));
              const float w = s.number("stepWidth"), h = s.number("stepHeight"), depth = s.number("depth");
              for (int i = 0; i < steps; ++i) {
                  // Counts from i + 1, so even the first step lies one stepHeight below `top`.
                  const float stepTop = top.y - h * float(i + 1);
                  const float bottom = top.y - depth;
                  // A step needs some height left above the bottom, so steps * stepHeight must
                  // stay below depth. In the example above a fifth step would have its top at 5,
                  // level with the bottom, and throws.
                  if (stepTop <= bottom) throw ContentError(what + ": stairs deeper than their depth");
                  GroundPiece p;
                  p.center = {top.x + w * (float(i) + 0.5f), (stepTop + bottom) * 0.5f};
                  p.size = {w, stepTop - bottom};
                  out.push_back(p);
              }
          }}},
        // A slab whose top runs straight from `from` to `to`, solid down to `bottom`.
        {"ramp",
         {{PropSetting::vector2("from", 0, 0, "the left end of the top").mustBeGiven(),
           PropSetting::vector2("to", 1, 0, "the right end of the top").mustBeGiven(),
           PropSetting::number("bottom", -1, -1e5, 1e5, false, "the height the slab is solid down to").mustBeGiven(), grass},
          [](const PropSettings& s, std::vector<GroundPiece>& out, const std::string& what) {
              const wd::Vec2 from = s.vector2("from"), to = s.vector2("to");
              const float bottom = s.number("bottom");
              // The bottom must lie below the lower end of the top. Together with the
              // left-to-right order this keeps the four corners distinct and the outline convex,
              // whether the ramp rises or falls.
              if (!(to.x > from.x) || bottom >= std::min(from.y, to.y))
                  throw ContentError(what + ": a ramp runs left to right above its bottom");
              GroundPiece p;
              // From (0, 2) to (4, 4) with bottom 0 the centre is (2, 2) and the outline (-2, 0),
              // (2, 2), (2, -2), (-2, -2). The two top corners must come first, left before right,
              // because buildGroundPiece lays the grass between points 0 and 1.
              p.center = {(from.x + to.x) * 0.5f, (std::max(from.y, to.y) + bottom) * 0.5f};
              p.outline = {from - p.center, to - p.center, wd::Vec2(to.x, bottom) - p.center,
                           wd::Vec2(from.x, bottom) - p.center};
              p.grass = s.flag("grass");
              out.push_back(p);
          }}},
    };
    return kinds;
}

void parseGroundPiece(const nlohmann::json& piece, std::vector<GroundPiece>& out, const std::string& what) {
    // An entry without a "type" is read as a box.
    const std::string type = text(piece, "type", what, "box");
    auto kind = groundKinds().find(type);
    if (kind == groundKinds().end()) throw ContentError(what + ": unknown ground piece " + type);
    kind->second.add(resolveKindSettings(type, kind->second.settings, piece, what, {"type"}), out, what);
}

void buildGroundPiece(wd::GameObject& parent, const std::string& name, const GroundPiece& piece) {
    wd::GameObject* object = wd::GameObject::create(name, &parent.transform());
    object->setLayer(GameLayers::Ground);
    object->transform().setLocalPosition(wd::Vec3(piece.center, 0));
    // The object already stands at the piece's centre, so collider, picture and grass all use
    // coordinates around that centre in both branches. Using level coordinates here would shift
    // them by the centre a second time.
    if (piece.outline.empty()) {
        object->addComponent<wd::BoxCollider>(wd::Vec3(piece.size, 1));
        sprite(*object, earth(wd::ShapeStyle::rect()), piece.size, wd::Color::white(), 0);
        const float top = piece.size.y * 0.5f;
        if (piece.grass) grassStrip(*object, {-piece.size.x * 0.5f, top}, {piece.size.x * 0.5f, top});
    } else {
        object->addComponent<wd::PolygonCollider>(piece.outline);
        sprite(*object, earth(wd::ShapeStyle::polygon(piece.outline)), {1, 1}, wd::Color::white(), 0);
        if (piece.grass) grassStrip(*object, piece.outline[0], piece.outline[1]);
    }
    object->addComponent<Ground>();
}

} // namespace content
