/*
 * Supplies the editor's placeable objects as templates and builds an object's look from one. A
 * static table gives each object its box, handles and scale limits, and makeTemplate joins a row
 * with what PropRegistry knows of the prop. buildEditorProp then picks a ground piece, the doll
 * figure or a registry prefab by propName. The templates are made once, on first use, so the
 * registry must hold its props by then or their sliders and settings stay unset.
 */
#include "content/EditorPropPrefabs.h"

#include "content/LevelGround.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "props/HazardLook.h"
#include "props/PropRegistry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace content {
namespace {

// Per kind: what builds it, its box at scale 1 and where that box's centre lies from the prop's
// own origin, its handles and its scale limits.
struct KindLayout {
    // Not a unique key: the box and the ramp are both GROUND, and only propName tells them apart.
    PropType kind;
    const char* propName; // registry name, or "ground:box" / "ground:ramp"
    const char* itemName;
    // The piston's size {2, 4} with offset {0, 1} means its box runs from y -1 to 3 around the
    // prop's own origin.
    CustomVector2 size, offset;
    ObjectType handles;
    ScaleType scaleType;
    // Equal limits lock an axis: the speed pad stretches from 0.5 to 6 in x while y stays 1. The
    // rows with moveAndRot handles are locked in both.
    CustomVector2 minScale, maxScale;
    bool isStatic;
};

// Ids are file data: ids 0..12 follow the kinds' order, the ramp came after them.
const KindLayout kLayouts[] = {
    {PropType::GROUND, "ground:box", "Ground", {3, 2}, {0, 0}, ObjectType::all, ScaleType::normal, {0.3f, 0.3f}, {60, 20}, true},
    {PropType::FAN, "Fan", "Fan", {5, 5}, {0, 0}, ObjectType::all, ScaleType::keepAspect, {0.4f, 0.4f}, {4, 4}, true},
    {PropType::SAW, "Saw", "Saw", {3, 3}, {0, 0}, ObjectType::moveAndScale, ScaleType::keepAspect, {0.4f, 0.4f}, {5, 5}, true},
    {PropType::PISTON,
     "PistonVer2",
     "Piston",
     {2, 4},
     {0, 1},
     ObjectType::all,
     ScaleType::keepAspect,
     {0.5f, 0.5f},
     {4, 4},
     true},
    {PropType::STEAM, "Steam", "Steam", {2, 8}, {0, 4}, ObjectType::all, ScaleType::normal, {0.5f, 0.3f}, {5, 4}, true},
    {PropType::BOXING,
     "Boxing",
     "Boxing glove",
     {3, 2},
     {0.8f, 0},
     ObjectType::moveAndRot,
     ScaleType::normal,
     {1, 1},
     {1, 1},
     true},
    {PropType::SPEEDUP, "SpeedUp", "Speed pad", {4, 0.5f}, {0, 0}, ObjectType::all, ScaleType::normal, {0.5f, 1}, {6, 1}, true},
    {PropType::BOUNCE,
     "BounceWhenHit",
     "Bouncer",
     {3, 0.8f},
     {0, 0},
     ObjectType::all,
     ScaleType::normal,
     {0.5f, 0.5f},
     {6, 3},
     true},
    {PropType::ARROW_TURRET,
     "ArrowTurret",
     "Arrow turret",
     {2, 2},
     {0, 0},
     ObjectType::moveAndRot,
     ScaleType::normal,
     {1, 1},
     {1, 1},
     true},
    {PropType::BLADE_TURRET,
     "BladeTurret",
     "Blade turret",
     {2, 2},
     {0, 0},
     ObjectType::moveAndRot,
     ScaleType::normal,
     {1, 1},
     {1, 1},
     true},
    {PropType::PEDULUM,
     "Pendulum",
     "Pendulum",
     {2.4f, 8.4f},
     {0, -3},
     ObjectType::moveAndRot,
     ScaleType::normal,
     {1, 1},
     {1, 1},
     true},
    {PropType::TNT, "TNT", "TNT", {2, 2}, {0, 0}, ObjectType::moveAndScale, ScaleType::keepAspect, {0.5f, 0.5f}, {3, 3}, false},
    {PropType::BRICK_WALL,
     "BrickWall",
     "Brick wall",
     {3.6f, 4.8f},
     {0, 2.4f},
     ObjectType::moveAndScale,
     ScaleType::normal,
     {0.4f, 0.4f},
     {4, 4},
     false},
    {PropType::GROUND, "ground:ramp", "Ramp", {10, 4}, {0, 0}, ObjectType::all, ScaleType::normal, {0.2f, 0.2f}, {10, 10}, true},
};

// "punchForce" with 250 reads "Punch force 250".
std::string settingLine(const PropSetting& s) {
    // Each capital starts a new word. The casts to unsigned char matter because the cctype
    // functions are undefined for negative values.
    std::string name;
    for (char c : s.name) {
        if (std::isupper(static_cast<unsigned char>(c))) name += ' ', name += char(std::tolower(static_cast<unsigned char>(c)));
        else name += name.empty() ? char(std::toupper(static_cast<unsigned char>(c))) : c;
    }
    std::ostringstream out;
    out << name << " ";
    // Numbers go through double, so 250.0 prints as 250. Anything else prints as JSON, which
    // leaves quotes around a string.
    if (s.defaultValue.is_number()) out << s.defaultValue.get<double>();
    else out << s.defaultValue.dump();
    return out.str();
}

EditorObjectTemplate makeTemplate(int32_t id, const KindLayout& k) {
    EditorObjectTemplate t;
    t.id = id;
    t.propType = k.kind;
    t.itemName = k.itemName;
    t.propName = k.propName;
    t.objectType = k.handles;
    t.scaleType = k.scaleType;
    t.minScale = {k.minScale.X, k.minScale.Y, 1};
    t.maxScale = {k.maxScale.X, k.maxScale.Y, 1};
    t.isStaticObject = k.isStatic;
    t.size = k.size;
    t.offset = k.offset;
    if (const PropTypeInfo* info = PropRegistry::instance().find(k.propName)) {
        if (!info->speedSetting.empty())
            if (const PropSetting* speed = info->setting(info->speedSetting)) {
                // Speeds that can turn either way go from -5 to 5, the others from 1 to 10.
                t.slider = speed->min < 0 ? SpeedSliderType::Symmetry : SpeedSliderType::Magnitude;
                // The default is cut to a whole number and zero is replaced: 2.7 gives 2, while
                // 0.5 and -0.5 both end up as 1.
                t.defaultSpeed = int32_t(std::trunc(speed->defaultValue.get<double>()));
                if (t.defaultSpeed == 0) t.defaultSpeed = 1;
            }
        // The speed setting is left out of the list because the slider already covers it.
        for (const PropSetting& s : info->settings)
            if (s.playerEditable && s.name != info->speedSetting) t.editableSettings.push_back(settingLine(s));
    }
    return t;
}

// The dimensions repeat the size column of kLayouts: 3 by 2 for the box, and x -5 to 5 with y -2
// to 2 for the 10 by 4 ramp. Change both together, or the editor's box no longer fits the piece.
void buildGround(wd::GameObject& on, bool ramp) {
    GroundPiece piece;
    // A ramp rises to the right over its whole width; its top edge comes first.
    if (ramp) piece.outline = {{-5, -1.5f}, {5, 2}, {5, -2}, {-5, -2}};
    else piece.size = {3, 2};
    buildGroundPiece(on, "Piece", piece);
}

// A fixed figure drawn from shapes, centred on its origin. It reaches from y -2.2 at the feet to
// 2.15 at the top of the head, which fits the 4.4 height in editorDollPrefab. The body is layered
// over the limbs and the head over the body.
void buildDoll(wd::GameObject& on) {
    const wd::Color skin = wd::Color::bytes(246, 196, 150), shirt = wd::Color::bytes(226, 74, 74),
                    trousers = wd::Color::bytes(52, 72, 130);
    const auto round = look::outlined(wd::ShapeStyle::roundedRect(0.3f), 0.08f);
    look::shape(on, "LegL", round, {0.45f, 1.7f}, trousers, {-0.3f, -1.35f}, look::kFront);
    look::shape(on, "LegR", round, {0.45f, 1.7f}, trousers, {0.3f, -1.35f}, look::kFront);
    look::shape(on, "Body", round, {1.2f, 1.8f}, shirt, {0, 0.2f}, look::kFront + 1);
    look::shape(on, "ArmL", round, {0.4f, 1.5f}, shirt, {-0.8f, 0.15f}, look::kFront);
    look::shape(on, "ArmR", round, {0.4f, 1.5f}, shirt, {0.8f, 0.15f}, look::kFront);
    look::shape(on, "Head", look::outlined(wd::ShapeStyle::ellipse(), 0.08f), {1.0f, 1.0f}, skin, {0, 1.65f}, look::kFront + 2);
}

void buildPropOf(wd::GameObject& prop, const EditorObjectTemplate& t, int32_t speed) {
    if (t.propName == "doll") return buildDoll(prop);
    if (t.propName.rfind("ground:", 0) == 0) return buildGround(prop, t.propName == "ground:ramp");
    // Left empty when no speed is given, so the prop keeps its registered defaults.
    nlohmann::json settings = nlohmann::json::object();
    if (t.hasSpeed() && speed != EditorObjectParameter::kNoSpeed)
        if (const PropTypeInfo* info = PropRegistry::instance().find(t.propName)) {
            const PropSetting* s = info->setting(info->speedSetting);
            // The slider's range can be wider than the prop's: a speed of 10 for a setting with a
            // maximum of 8 is built as 8.
            settings[info->speedSetting] = std::clamp(double(speed), s->min, s->max);
        }
    // A prop that cannot be built is logged and the call returns normally, so one bad object does
    // not stop the rest from being built.
    try {
        PropRegistry::instance().prefab(t.propName, settings, "editor object " + t.itemName).build(prop);
    } catch (const std::exception& e) {
        wd::Log::error(std::string("Editor object ") + t.itemName + ": " + e.what());
    }
}

} // namespace

const std::vector<EditorObjectTemplate>& editorPropPrefabs() {
    static const std::vector<EditorObjectTemplate> templates = [] {
        std::vector<EditorObjectTemplate> out;
        int32_t id = 0;
        // The id is the row's index, which makes the ramp 13. New rows go at the end, since
        // inserting or reordering would change the meaning of ids already saved.
        for (const KindLayout& k : kLayouts) out.push_back(makeTemplate(id++, k));
        return out;
    }();
    return templates;
}

const EditorObjectTemplate& editorDollPrefab() {
    static const EditorObjectTemplate doll = [] {
        EditorObjectTemplate t;
        // Lies outside the table's ids, which start at 0, so the doll cannot be mistaken for a
        // row.
        t.id = -1;
        t.propType = PropType::DOLL;
        t.itemName = "Doll";
        t.propName = "doll";
        t.objectType = ObjectType::onlyMove;
        t.size = {2.2f, 4.4f};
        t.minScale = t.maxScale = {1, 1, 1};
        return t;
    }();
    return doll;
}

void buildEditorProp(wd::GameObject& root, const EditorObjectTemplate& t, int32_t speed) {
    // The offset sits on a holder of its own: some props place their own root (a glove its rest).
    wd::GameObject* holder = wd::GameObject::create("Placed", &root.transform());
    // The negated offset puts the centre of the box on the root, so turning or scaling the root
    // works about that centre. For the piston, offset {0, 1} places the holder at (0, -1).
    holder->transform().setLocalPosition({-t.offset.X, -t.offset.Y, 0});
    buildPropOf(*wd::GameObject::create("Prop", &holder->transform()), t, speed);
}

} // namespace content
