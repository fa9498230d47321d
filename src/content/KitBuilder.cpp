/*
 * Parses a kit's JSON into a `KitSpec`, then wraps that spec in a prefab that builds the kit
 * whenever it is instantiated. The checks on kind, body part, mass, settings and child names run
 * in `parseKit`, so bad data fails when the template is made. `buildKit` works from the stored
 * spec and needs the original document no longer. All builds of one template share the same spec,
 * which they must leave unchanged.
 */
#include "content/KitBuilder.h"

#include "content/Economy.h"
#include "content/ItemKinds.h"
#include "content/JsonFile.h"
#include "content/ShapeLook.h"
#include "content/VehicleBuilder.h"
#include "core/DollAnima.h"
#include "core/GameLayers.h"
#include "core/Kit.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"

namespace content {
namespace {

// A child object of the kit. `look` keeps the child's whole JSON, because its looks are read from
// it at build time.
struct ChildSpec {
    std::string name;
    wd::Vec2 pos{0, 0};
    bool active = true;
    nlohmann::json look;
    bool trail = false;
    float trailTime = 0.5f, trailWidth = 0.3f;
    wd::Color trailColor = wd::Color::white();
};

// Holds copies of all it needs, so the parsed document may go once the template exists.
struct KitSpec {
    ItemData item;
    std::string kind, partToAttach;
    int32_t useCount = 1;
    wd::Vec2 attach{0, 0};
    ShapeLook body;
    float mass = 1;
    nlohmann::json look;
    std::vector<ChildSpec> children;
    PropSettings settings;
};

const char* const kBodyParts[] = {"Hip",      "Spine",    "Chest",     "Head",    "RightArm", "RightHand", "LeftArm",
                                  "LeftHand", "RightLeg", "RightKnee", "LeftLeg", "LeftKnee", "RightFoot", "LeftFoot"};

KitSpec parseKit(const nlohmann::json& j, const std::string& what) {
    KitSpec spec;
    spec.item = readItemData(j, what);
    spec.kind = text(j, "kind", what, "Kit");
    // The iterator is used again further down, which is fine because the table is never rebuilt.
    auto kind = kitKinds().find(spec.kind);
    if (kind == kitKinds().end()) throw ContentError(what + ": unknown kit kind \"" + spec.kind + "\"");
    spec.partToAttach = text(j, "partToAttach", what);
    if (std::find(std::begin(kBodyParts), std::end(kBodyParts), spec.partToAttach) == std::end(kBodyParts))
        throw ContentError(what + ": \"" + spec.partToAttach + "\" is no body part");
    // The fraction is dropped: 2.9 gives 2 uses.
    spec.useCount = int32_t(number(j, "useCount", what, 1));
    spec.attach = vec2(j, "localAttachPosition", what);
    auto body = j.find("body");
    if (body == j.end()) throw ContentError(what + ": a kit needs a \"body\" shape");
    spec.body = readShape(*body, what + " body", 15);
    spec.mass = number(*body, "mass", what + " body", 1);
    if (!(spec.mass > 0)) throw ContentError(what + " body: \"mass\" must be positive");
    spec.look = j;
    for (const auto& c : entries(j, "children")) {
        ChildSpec child;
        child.name = text(c, "name", what);
        const std::string where = what + " child " + child.name;
        // `vec2` has no fallback, so this test is what makes "pos" optional; a malformed one still
        // throws.
        if (c.contains("pos")) child.pos = vec2(c, "pos", where);
        child.active = c.value("active", true);
        child.look = c;
        // The member's presence turns the trail on: an empty object gives 0.5 s and a width of
        // 0.3.
        if (auto t = c.find("trail"); t != c.end()) {
            child.trail = true;
            child.trailTime = number(*t, "time", where, 0.5f);
            child.trailWidth = number(*t, "width", where, 0.3f);
            if (t->contains("color")) child.trailColor = color(*t, "color", where);
        }
        spec.children.push_back(std::move(child));
    }
    spec.settings = resolveKindSettings(spec.kind, kind->second.settings, fields(j, "settings"), what + " settings");
    // Runs after the children are parsed, since it needs their names. Kinds that do not declare
    // "fan" or "trail" skip it, and so does an empty value.
    for (const char* key : {"fan", "trail"})
        if (spec.settings.has(key) && !spec.settings.text(key).empty()) {
            const std::string name = spec.settings.text(key);
            bool found = false;
            for (auto& c : spec.children) found = found || c.name == name;
            if (!found) throw ContentError(what + ": \"" + key + "\" names no child");
        }
    return spec;
}

void buildKit(wd::GameObject& root, const KitSpec& spec, const std::string& what) {
    // Kits ride on the doll's layer: they never knock against its parts.
    root.setLayer(GameLayers::Doll);
    auto* body = root.addComponent<wd::Rigidbody>();
    body->setMass(spec.mass);
    // Kinematic from the start, so gravity does not pull the kit away.
    body->setKinematic(true);
    // A copy, because its position is cleared between the collider and the sprite while later
    // builds still need the spec's own.
    ShapeLook own = spec.body;
    addShapeCollider(root, own);
    own.pos = {0, 0};
    addShapeSprite(root, "KitSprite", own);
    addLooks(root, spec.look, what, spec.body.order);
    ItemParts item;
    item.root = &root;
    item.what = what;
    for (const ChildSpec& c : spec.children) {
        wd::GameObject* child = wd::GameObject::create(c.name, &root.transform());
        child->setLayer(GameLayers::Doll);
        child->transform().setLocalPosition(wd::Vec3(c.pos, 0));
        // Children's looks are one order above the body and their trails one below: a body at 15
        // gives 16 and 14.
        addLooks(*child, c.look, what + " child " + c.name, spec.body.order + 1);
        if (c.trail) {
            auto* trail = child->addComponent<wd::TrailRenderer>();
            trail->time = c.trailTime;
            trail->startWidth = c.trailWidth;
            trail->startColor = c.trailColor;
            trail->endColor = c.trailColor.withAlpha(0);
            trail->sortingOrder = spec.body.order - 1;
        }
        child->setActive(c.active);
        // Inactive children are registered too, so a kind can name one that starts hidden. If two
        // share a name, the later one is found.
        item.byName[c.name] = child;
        item.inOrder.push_back(child);
    }
    // Comes after the loop because the kind's builder looks up children by name. `at` cannot miss:
    // `parseKit` has checked the kind.
    Kit* kit = kitKinds().at(spec.kind).build(item, spec.settings);
    kit->setItemData(spec.item);
    kit->useCount = spec.useCount;
    kit->partToAttach = spec.partToAttach;
    kit->localAttachPosition = wd::Vec3(spec.attach, 0);
    kit->rigidbody = body;
}

} // namespace

std::shared_ptr<ItemTemplate> makeKitTemplate(const nlohmann::json& kit, const std::string& what) {
    // Parsed once here; the lambda below shares ownership and keeps the spec alive as long as the
    // prefab.
    auto spec = std::make_shared<KitSpec>(parseKit(kit, what));
    auto item = std::make_shared<ItemTemplate>();
    static_cast<ItemData&>(*item) = spec->item;
    item->kind = SHOP_TYPE::KIT;
    item->prefab = {"KIT" + std::to_string(spec->item.id), [spec, what](wd::GameObject& root) { buildKit(root, *spec, what); }};
    return item;
}

std::shared_ptr<ItemTemplate> loadKitTemplate(const std::string& path, Economy* economy) {
    nlohmann::json j = readJsonFile(path);
    // Pricing comes before the scope opens, because the scope locates faults by address in the
    // final `j`.
    if (economy) j = economy->priced("kits", std::move(j), path);
    JsonDocumentScope scope(path, j);
    return makeKitTemplate(j, path);
}

} // namespace content
