/*
 * Turns ground entries into GroundPiece values and builds each as an object with a collider, an
 * earth sprite and, where asked for, a strip of grass. Boxes, stairs and ramps are reduced while
 * parsing to two forms: an empty outline means a box of `size`, and a filled one means a polygon
 * given relative to `center`. buildGroundPiece chooses by the outline alone and knows nothing of
 * the entry's type.
 */
#include "content/LevelGround.h"

#include "content/JsonFile.h"
#include "core/GameLayers.h"
#include "core/Ground.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

namespace content {
namespace {

const wd::Color kEdge = wd::Color::bytes(46, 32, 22);
const wd::Color kGrass = wd::Color::bytes(112, 166, 72);
const wd::Color kGrassEdge = wd::Color::bytes(52, 92, 36);
// How far the grass hangs below the top edge. It is drawing only and leaves the collider as it is.
constexpr float kGrassDepth = 0.55f;

// The earth is drawn white to light grey so that the ground colour tints it, darker at the bottom.
wd::ShapeStyle earth(wd::ShapeStyle style) {
    style.withGradient(wd::GradientDirection::Vertical, wd::Color::bytes(150, 150, 150), wd::Color::white());
    style.withOutline(0.14f, kEdge);
    return style;
}

wd::SpriteRenderer* sprite(wd::GameObject& on, wd::ShapeStyle style, wd::Vec2 size, wd::Color color, int order) {
    auto* s = on.addComponent<wd::SpriteRenderer>();
    s->setShape(std::move(style));
    s->setSize(size);
    s->color = color;
    s->sortingOrder = order;
    return s;
}

// `from` and `to` are the left and right ends of the top edge in the piece's local coordinates.
void grassStrip(wd::GameObject& piece, wd::Vec2 from, wd::Vec2 to) {
    // A band hanging below the top edge, a little proud of it, with rounded blades at its ends.
    wd::GameObject* grass = wd::GameObject::create("Grass", &piece.transform());
    const wd::Vec2 down(0, -kGrassDepth);
    const wd::Vec2 up(0, 0.12f);
    // For a box 10 wide and 2 high the top edge runs from (-5, 1) to (5, 1), and the band's
    // corners are (-5.1, 1.12), (5.1, 1.12), (5, 0.45) and (-5, 0.45).
    std::vector<wd::Vec2> band = {from + up - wd::Vec2(0.1f, 0), to + up + wd::Vec2(0.1f, 0), to + down, from + down};
    // Order 2 puts the grass over the earth, which is drawn at 0.
    sprite(*grass, wd::ShapeStyle::polygon(band).withOutline(0.1f, kGrassEdge), {1, 1}, kGrass, 2);
}

} // namespace

// Appends one piece for a box or ramp and one per step for stairs. If a later step is refused, the
// steps before it are already in `out`, so a caller that catches the error should not use the
// list.
void parseGroundPiece(const nlohmann::json& piece, std::vector<GroundPiece>& out, const std::string& what) {
    const std::string type = text(piece, "type", what, "box");
    if (type == "box") {
        GroundPiece p;
        p.center = vec2(piece, "center", what);
        p.size = vec2(piece, "size", what);
        if (p.size.x <= 0 || p.size.y <= 0) throw ContentError(what + ": a ground box needs a positive size");
        p.grass = piece.value("grass", true);
        out.push_back(p);
    } else if (type == "stairs") {
        // Steps going down to the right from `top`, each a solid block `depth` deep below the top.
        const wd::Vec2 top = vec2(piece, "top", what);
        const int steps = int(number(piece, "steps", what));
        const float w = number(piece, "stepWidth", what), h = number(piece, "stepHeight", what);
        const float depth = number(piece, "depth", what);
        if (steps <= 0 || steps > 1000 || w <= 0 || h <= 0) throw ContentError(what + ": stairs need positive sizes");
        // The first step already lies one step height below `top`. With top (0, 10), width 2,
        // height 1 and depth 5, the first block has its top at 9, its centre at (1, 7) and size
        // (2, 4). The fourth has its top at 6, and a fifth would reach the bottom at 5 and is
        // refused.
        for (int i = 0; i < steps; ++i) {
            const float stepTop = top.y - h * float(i + 1);
            const float bottom = top.y - depth;
            if (stepTop <= bottom) throw ContentError(what + ": stairs deeper than their depth");
            GroundPiece p;
            p.center = {top.x + w * (float(i) + 0.5f), (stepTop + bottom) * 0.5f};
            p.size = {w, stepTop - bottom};
            out.push_back(p);
        }
    } else if (type == "ramp") {
        // A slab whose top runs straight from `from` to `to`, solid down to `bottom`.
        const wd::Vec2 from = vec2(piece, "from", what), to = vec2(piece, "to", what);
        const float bottom = number(piece, "bottom", what);
        // The ends must run left to right for the outline and grass to come out the right way
        // round, and the bottom must lie under the lower end so that both sides have some height.
        if (!(to.x > from.x) || bottom >= std::min(from.y, to.y)) throw ContentError(what + ": a ramp runs left to right above its bottom");
        GroundPiece p;
        p.center = {(from.x + to.x) * 0.5f, (std::max(from.y, to.y) + bottom) * 0.5f};
        // The first two points must be the top edge from left to right, because buildGroundPiece
        // lays the grass between them. Points are relative to the centre, where the object is
        // placed. From (0, 2) to (10, 6) with bottom 0, the centre is (5, 3) and the outline is
        // (-5, -1), (5, 3), (5, -3), (-5, -3).
        p.outline = {from - p.center, to - p.center, wd::Vec2(to.x, bottom) - p.center, wd::Vec2(from.x, bottom) - p.center};
        p.grass = piece.value("grass", true);
        out.push_back(p);
    } else {
        throw ContentError(what + ": unknown ground piece " + type);
    }
}

void buildGroundPiece(wd::GameObject& parent, const std::string& name, const GroundPiece& piece) {
    wd::GameObject* object = wd::GameObject::create(name, &parent.transform());
    object->setLayer(GameLayers::Ground);
    object->transform().setLocalPosition(wd::Vec3(piece.center, 0));
    if (piece.outline.empty()) {
        object->addComponent<wd::BoxCollider>(wd::Vec3(piece.size, 1));
        sprite(*object, earth(wd::ShapeStyle::rect()), piece.size, wd::Color::white(), 0);
        // The box is centred on its object, so its top edge is half the height above the origin.
        const float top = piece.size.y * 0.5f;
        if (piece.grass) grassStrip(*object, {-piece.size.x * 0.5f, top}, {piece.size.x * 0.5f, top});
    } else {
        object->addComponent<wd::PolygonCollider>(piece.outline);
        // The outline holds real measures, so the sprite size stays 1 by 1, and collider and
        // drawing share the same points.
        sprite(*object, earth(wd::ShapeStyle::polygon(piece.outline)), {1, 1}, wd::Color::white(), 0);
        if (piece.grass) grassStrip(*object, piece.outline[0], piece.outline[1]);
    }
    object->addComponent<Ground>();
}

} // namespace content
