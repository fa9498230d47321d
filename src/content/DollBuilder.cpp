/*
 * Turns a doll's JSON and its skeleton's JSON into a shop item whose prefab can assemble the doll.
 * parseDoll checks both documents and flattens them into a DollSpec; makeDollTemplate shares that
 * spec with the prefab's closure, and buildDoll reads it to create bodies, joints, sprites and
 * pose states. Parts keep the skeleton's order, parents before children, and both stages rely on
 * it. Names that refer to a part are checked while parsing, so the build step looks them up
 * without checks of its own.
 */
#include "content/DollBuilder.h"

#include "content/Economy.h"
#include "content/JsonFile.h"
#include "core/Doll.h"
#include "core/DollAnima.h"
#include "core/GameLayers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/PoseAnimator.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>
#include <filesystem>
#include <map>

namespace content {
namespace {

// pos and pivot are both measured from the doll's root, not from the parent part, so makePose and
// buildDoll subtract positions to get local values. path is the chain of names down from the root:
// a part X hanging from Hip has the path Hip/X, and pose targets find it by that.
struct PartSpec {
    std::string name, parent, shape, path;
    wd::Vec2 pos{0}, size{1}, pivot{0};
    float mass = 1;
    bool jointed = false;
    wd::JointLimits limits;
};

// Once parseDoll returns, each part named in outfit, details and holders exists in parts, and each
// parent stands before its children. Code that changes a spec afterwards has to keep both rules,
// or the at() lookups in buildDoll throw.
struct DollSpec {
    ItemData item;
    wd::Color mainColor, alterColor, boneColor;
    // The ink round every piece, and the clothes by part (parts not named stay bare).
    wd::Color outline = wd::Color::bytes(40, 30, 30);
    struct Cloth {
        wd::Color color;
        // grow is added to the full width and height, not to each side; shift moves the cloth from
        // the centre of the part's own sprite.
        wd::Vec2 grow{0}, shift{0}; // a piece may reach over its neighbour: a shirt over the spine
    };
    std::map<std::string, Cloth> outfit;
    // Small pieces drawn over a part: eyes, a mouth, a hat, a badge. They follow the part and
    // flash with it as its clothes do.
    struct Detail {
        std::string part, shape;
        wd::Color color;
        wd::Vec2 size{0.1f}, pos{0};
        float angle = 0;
        bool outlined = true;
    };
    std::vector<Detail> details;
    int32_t partBreakForce = 0, partJointBreakForce = 0, minDamage = 0;
    float pushForce = 0, springForce = 0, flyDownPhaseTime = 1, holderBreakForce = 0;
    std::vector<PartSpec> parts;
    // These two are measured from the doll's root, while the holder positions below are measured
    // from the part each sits on.
    wd::Vec2 pushStart{0}, pushEnd{0};
    std::vector<std::pair<std::string, wd::Vec2>> holders;
    std::map<std::string, wd::PoseState> poses;
};

// Positive degrees turn counter-clockwise with y up: (1, 0) turned by 90 gives (0, 1).
wd::Vec2 rotate(wd::Vec2 v, float degrees) {
    const float a = degrees * wd::kDegToRad, c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The result points into the vector, so it is good only until the next push_back; parseDoll
// finishes with the parent before it adds the child. With duplicate names the first one wins.
const PartSpec* findSpec(const std::vector<PartSpec>& parts, const std::string& name) {
    for (auto& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

// A pose turns each part about its joint's pivot by its angle, relative to the part it hangs from.
wd::PoseState makePose(const DollSpec& spec, const nlohmann::json& pose, const std::string& what) {
    // A pose is a state with a single key that holds a target for each part, including those the
    // pose leaves out. Those get their rest position and angle 0, so nothing is left over from the
    // pose shown before.
    wd::PoseState state;
    state.keys.emplace_back();
    auto& targets = state.keys.back().targets;
    for (const PartSpec& part : spec.parts) {
        wd::PoseTarget target;
        target.path = part.path;
        auto it = pose.find(part.name);
        // A part without a parent has no pivot to turn about, so its pose is a shift from its rest
        // position plus an angle. The jointed parts below take an angle alone, since their
        // position follows from it.
        if (!part.jointed) {
            wd::Vec3 offset{0, 0, 0};
            float angle = 0;
            if (it != pose.end()) {
                if (!it->is_array() || it->size() != 3) throw ContentError(what + ": the hip's pose is [dx, dy, angle]");
                offset = {(*it)[0].get<float>(), (*it)[1].get<float>(), 0};
                angle = (*it)[2].get<float>();
            }
            target.position = wd::Vec3(part.pos, 0) + offset;
            target.angleZ = angle;
        } else {
            float angle = 0;
            if (it != pose.end()) {
                if (!it->is_number()) throw ContentError(what + ": the pose angle of " + part.name + " must be a number");
                angle = it->get<float>();
            }
            // Cannot be null: parseDoll refuses a part whose parent is not already listed.
            const PartSpec* parent = findSpec(spec.parts, part.parent);
            // The pivot stays fixed relative to the parent and the part's centre swings round it.
            // With the parent at (0, 0), the pivot at (0, 1), the part at (0, 2) and 90 degrees,
            // this gives (0, 1) + (-1, 0) = (-1, 1). At angle 0 it reduces to part.pos -
            // parent->pos, the place buildDoll gives the part. The parent's own turn is not added,
            // because the transform hierarchy already carries it.
            const wd::Vec2 local = (part.pivot - parent->pos) + rotate(part.pos - part.pivot, angle);
            target.position = wd::Vec3(local, 0);
            target.angleZ = angle;
        }
        targets.push_back(std::move(target));
    }
    return state;
}

// The parts are read before the outfit, details, holders and poses, because all of those refer to
// parts by name. A missing price or playTime counts as 0, and a missing bonusCoinEarn or
// flyDownPhaseTime as 1.
DollSpec parseDoll(const nlohmann::json& doll, const nlohmann::json& skeleton, const std::string& what) {
    DollSpec spec;
    spec.item.id = int32_t(number(doll, "id", what));
    spec.item.price = int32_t(number(doll, "price", what, 0));
    spec.item.playTime = int32_t(number(doll, "playTime", what, 0));
    spec.item.itemName = text(doll, "itemName", what);
    spec.item.bonusCoinEarn = number(doll, "bonusCoinEarn", what, 1);
    spec.item.isEventItem = doll.value("isEventItem", false);
    spec.mainColor = color(doll, "mainColor", what);
    spec.alterColor = color(doll, "alterColor", what);
    spec.boneColor = color(doll, "boneColor", what);
    if (doll.contains("outline")) spec.outline = color(doll, "outline", what);
    spec.partBreakForce = int32_t(number(doll, "partBreakForce", what));
    spec.partJointBreakForce = int32_t(number(doll, "partJointBreakForce", what));
    spec.minDamage = int32_t(number(doll, "minDamage", what));
    spec.pushForce = number(doll, "pushForce", what);
    spec.springForce = number(doll, "springForce", what);
    spec.flyDownPhaseTime = number(doll, "flyDownPhaseTime", what, 1);
    spec.holderBreakForce = number(doll, "holderBreakForce", what);

    auto parts = skeleton.find("parts");
    if (parts == skeleton.end() || !parts->is_array()) throw ContentError(what + ": the skeleton has no parts");
    for (const auto& p : *parts) {
        PartSpec part;
        part.name = text(p, "name", what);
        part.parent = text(p, "parent", what, "");
        part.shape = text(p, "shape", what, "box");
        part.pos = vec2(p, "pos", what + " " + part.name);
        part.size = vec2(p, "size", what + " " + part.name);
        part.mass = number(p, "mass", what + " " + part.name, 1);
        // An empty or absent parent makes the part hang directly from the doll's root, without a
        // joint.
        if (!part.parent.empty()) {
            // Only parts already read are searched, so a forward reference, a part that is its own
            // parent and a cycle of parents all fail here. That is what lets path be built in one
            // pass.
            const PartSpec* parent = findSpec(spec.parts, part.parent);
            if (!parent)
                throw ContentError(what + ": " + part.name + " hangs from " + part.parent + ", listed after it or missing");
            part.jointed = true;
            part.pivot = vec2(p, "pivot", what + " " + part.name);
            const wd::Vec2 limits = vec2(p, "limits", what + " " + part.name);
            part.limits = {limits.x, limits.y, 0};
            part.path = parent->path + "/" + part.name;
        } else {
            part.path = part.name;
        }
        spec.parts.push_back(part);
    }
    if (!findSpec(spec.parts, "Hip")) throw ContentError(what + ": the skeleton has no Hip");
    if (auto outfit = doll.find("outfit"); outfit != doll.end()) {
        if (!outfit->is_object()) throw ContentError(what + ": the outfit is an object of part names and colours");
        for (const auto& [partName, value] : outfit->items()) {
            if (!findSpec(spec.parts, partName)) throw ContentError(what + ": the outfit dresses an unknown part " + partName);
            DollSpec::Cloth cloth;
            // Clothing is either an object with a colour and optional grow and shift, or just a
            // colour. The short form is read through the outfit itself, with the part's name as
            // the key.
            if (value.is_object()) {
                cloth.color = color(value, "color", what + " outfit " + partName);
                if (value.contains("grow")) cloth.grow = vec2(value, "grow", what + " outfit " + partName);
                if (value.contains("shift")) cloth.shift = vec2(value, "shift", what + " outfit " + partName);
            } else {
                cloth.color = color(*outfit, partName.c_str(), what + " outfit");
            }
            spec.outfit[partName] = cloth;
        }
    }
    for (const auto& d : entries(doll, "details")) {
        DollSpec::Detail detail;
        detail.part = text(d, "part", what + " detail");
        const std::string where = what + " detail on " + detail.part;
        if (!findSpec(spec.parts, detail.part)) throw ContentError(what + ": a detail sits on an unknown part " + detail.part);
        detail.shape = text(d, "shape", where, "ellipse");
        if (detail.shape != "ellipse" && detail.shape != "capsule" && detail.shape != "box")
            throw ContentError(where + ": the shape is ellipse, capsule or box, not " + detail.shape);
        detail.color = color(d, "color", where);
        detail.size = vec2(d, "size", where);
        detail.pos = vec2(d, "pos", where);
        detail.angle = number(d, "angle", where, 0);
        detail.outlined = d.value("outline", true);
        spec.details.push_back(detail);
    }
    spec.pushStart = vec2(skeleton, "pushStart", what);
    spec.pushEnd = vec2(skeleton, "pushEnd", what);
    for (const auto& h : entries(skeleton, "holders")) {
        std::string part = text(h, "part", what);
        if (!findSpec(spec.parts, part)) throw ContentError(what + ": a holder sits on an unknown part " + part);
        spec.holders.emplace_back(part, vec2(h, "pos", what));
    }
    // Each list of poses becomes numbered states: a prefix "idle" with two entries gives idle0 and
    // idle1. This comes last because makePose needs the complete list of parts.
    const nlohmann::json poses = fields(skeleton, "poses");
    for (const auto& [prefix, list] : poses.items())
        for (size_t i = 0; i < list.size(); ++i)
            spec.poses[prefix + std::to_string(i)] = makePose(spec, list[i], what + " pose " + prefix + std::to_string(i));
    return spec;
}

// A circle takes its diameter from size.x and ignores size.y. A capsule of size 0.6 by 1.4 gets
// radius 0.3 and height 1.4. Any other shape name becomes a box, and shapeOf falls back in the
// same way, so a new shape must be added to both or the look and the collider part ways.
void addCollider(wd::GameObject& object, const PartSpec& part) {
    if (part.shape == "circle") object.addComponent<wd::CircleCollider>(part.size.x * 0.5f);
    else if (part.shape == "capsule") object.addComponent<wd::CapsuleCollider>(part.size.x * 0.5f, part.size.y, 1);
    else object.addComponent<wd::BoxCollider>(wd::Vec3(part.size, 1));
}

// Corners are rounded by 30% of the shorter side: a 0.5 by 1 box gets a radius of 0.15.
wd::ShapeStyle shapeOf(const PartSpec& part) {
    if (part.shape == "circle") return wd::ShapeStyle::ellipse();
    if (part.shape == "capsule") return wd::ShapeStyle::capsule();
    return wd::ShapeStyle::roundedRect(std::min(part.size.x, part.size.y) * 0.3f);
}

// Runs each time the prefab builds a doll and only reads the spec, so dolls made from one template
// share it without affecting each other.
void buildDoll(wd::GameObject& root, const DollSpec& spec) {
    auto* doll = root.addComponent<Doll>();
    doll->setItemData(spec.item);
    doll->mainColor = spec.mainColor;
    doll->alterColor = spec.alterColor;
    doll->partBreakForce = spec.partBreakForce;
    doll->partJointBreakForce = spec.partJointBreakForce;
    doll->minDamage = spec.minDamage;
    doll->pushForce = spec.pushForce;
    doll->springForce = spec.springForce;
    doll->flyDownPhaseTime = spec.flyDownPhaseTime;
    doll->holderBreakForce = spec.holderBreakForce;
    doll->groundLayer = GameLayers::GroundMask;
    auto* animator = root.addComponent<wd::PoseAnimator>();
    // The states address parts by path, so the objects created below must keep the names and
    // nesting that parseDoll wrote into PartSpec::path.
    for (auto& [name, state] : spec.poses) animator->addState(name, state);
    root.addComponent<DollAnima>()->anima = animator;

    // Filled as the parts are built. Since parents come first in the list, the lookup of
    // part.parent finds an object that already has its Rigidbody, which the joint connects to.
    std::map<std::string, wd::GameObject*> objects;
    for (const PartSpec& part : spec.parts) {
        wd::GameObject* parent = part.jointed ? objects.at(part.parent) : &root;
        const wd::Vec2 parentPos = part.jointed ? findSpec(spec.parts, part.parent)->pos : wd::Vec2(0);
        wd::GameObject* object = wd::GameObject::create(part.name, &parent->transform());
        object->setLayer(GameLayers::Doll);
        // Root positions become local ones by subtraction: a part at (0, 2.5) under a parent at
        // (0, 1) goes to (0, 1.5). This holds because no part is turned or scaled at this point.
        object->transform().setLocalPosition(wd::Vec3(part.pos - parentPos, 0));
        auto* body = object->addComponent<wd::Rigidbody>();
        body->setMass(part.mass);
        // A kinematic body ignores gravity and forces, so the parts stay where their transforms
        // put them for as long as this is set.
        body->setKinematic(true);
        addCollider(*object, part);
        if (part.jointed) {
            auto* joint = object->addComponent<wd::HingeJoint>();
            joint->setConnectedBody(parent->getComponent<wd::Rigidbody>());
            // The anchor is in the part's own space: pivot (0, 1) and position (0, 2) give (0,
            // -1). It is the same point makePose turns the part about, so posed limbs agree with
            // their joints.
            joint->setAnchor(wd::Vec3(part.pivot - part.pos, 0));
            joint->setLimits(part.limits);
            joint->setUseLimits(true);
        }
        // The look hangs on a child of the physics object, with clothes and details below it in
        // turn. No colour is set on this renderer; the skin colours were handed to Doll above.
        wd::GameObject* sprite = wd::GameObject::create(part.name + "Sprite", &object->transform());
        auto* renderer = sprite->addComponent<wd::SpriteRenderer>();
        // Outline width of the skin and the clothes; details use 60% of it, 0.03, so that small
        // pieces are not swallowed by their ink.
        const float ink = 0.05f;
        renderer->setShape(shapeOf(part).withOutline(ink, spec.outline));
        renderer->setSize(part.size);
        if (auto cloth = spec.outfit.find(part.name); cloth != spec.outfit.end()) {
            // The far side sits in shadow, as the skin's alternate colour does.
            const bool farSide = part.name.find("Left") != std::string::npos;
            wd::GameObject* clothObject = wd::GameObject::create(part.name + "Cloth", &sprite->transform());
            auto* clothRenderer = clothObject->addComponent<wd::SpriteRenderer>();
            clothRenderer->setShape(shapeOf(part).withOutline(ink, spec.outline));
            // The extra 0.02 makes cloth slightly larger than the skin even when grow is zero: a
            // 0.5 wide part gets 0.52 wide cloth.
            clothRenderer->setSize(part.size + wd::Vec2(0.02f) + cloth->second.grow);
            clothObject->transform().setLocalPosition(wd::Vec3(cloth->second.shift, 0));
            // Any part whose name contains Left, with that capital, counts as the far side, so the
            // skeleton's naming decides which clothes are darkened.
            clothRenderer->color = farSide ? cloth->second.color * wd::Color(0.8f, 0.8f, 0.8f) : cloth->second.color;
        }
        // Starts again for each part, so the names stay distinct below one sprite:
        // HeadDetail0Cloth, HeadDetail1Cloth and so on, in the order of the doll's file.
        int detailCount = 0;
        for (const DollSpec::Detail& detail : spec.details) {
            if (detail.part != part.name) continue;
            // Named as clothes are, so the part layers and flashes them with its own.
            wd::GameObject* detailObject =
                wd::GameObject::create(part.name + "Detail" + std::to_string(detailCount++) + "Cloth", &sprite->transform());
            auto* detailRenderer = detailObject->addComponent<wd::SpriteRenderer>();
            // The final ellipse case needs no check, as parseDoll lets no other shape names
            // through.
            wd::ShapeStyle shape = detail.shape == "capsule" ? wd::ShapeStyle::capsule()
                                   : detail.shape == "box"
                                       ? wd::ShapeStyle::roundedRect(std::min(detail.size.x, detail.size.y) * 0.2f)
                                       : wd::ShapeStyle::ellipse();
            if (detail.outlined) shape.withOutline(ink * 0.6f, spec.outline);
            detailRenderer->setShape(shape);
            detailRenderer->setSize(detail.size);
            detailRenderer->color = detail.color;
            detailObject->transform().setLocalPosition(wd::Vec3(detail.pos, 0));
            detailObject->transform().setLocalAngleZ(detail.angle);
        }
        // The bone hangs from the body and not from the sprite, so switching the sprite object off
        // does not take the bone with it. It starts switched off itself.
        wd::GameObject* bone = wd::GameObject::create(part.name + "bone", &object->transform());
        auto* boneRenderer = bone->addComponent<wd::SpriteRenderer>();
        boneRenderer->setShape(wd::ShapeStyle::capsule().withOutline(0.04f, wd::Color::bytes(60, 40, 40)));
        // The shorter side sets the thickness and the longer one the length: a 0.4 by 1 part gets
        // a bone of 0.22 by 0.9.
        boneRenderer->setSize({std::min(part.size.x, part.size.y) * 0.55f, std::max(part.size.x, part.size.y) * 0.9f});
        boneRenderer->color = spec.boneColor;
        boneRenderer->sortingOrder = 20;
        bone->setActive(false);
        objects[part.name] = object;
    }
    // Both markers are children of the root, so they do not follow the hip or any other part when
    // it moves.
    wd::GameObject* pushStart = wd::GameObject::create("pushStart", &root.transform());
    pushStart->transform().setLocalPosition(wd::Vec3(spec.pushStart, 0));
    wd::GameObject* pushEnd = wd::GameObject::create("pushEnd", &root.transform());
    pushEnd->transform().setLocalPosition(wd::Vec3(spec.pushEnd, 0));
    doll->pushStart.reset(pushStart);
    doll->pushEnd.reset(pushEnd);
    // Holders do follow their part. Each is numbered by how many exist already, giving Holder0,
    // Holder1 and onwards in skeleton order.
    for (auto& [partName, pos] : spec.holders) {
        wd::GameObject* part = objects.at(partName);
        wd::GameObject* holder = wd::GameObject::create("Holder" + std::to_string(doll->Holders.size()), &part->transform());
        holder->transform().setLocalPosition(wd::Vec3(pos, 0));
        doll->Holders.emplace_back(holder);
    }
}

} // namespace

// Parsing happens here and not inside the prefab, so bad data throws when the template is made.
// The closure holds the spec by shared_ptr: copies of the prefab share one spec, which lives as
// long as the last of them.
std::shared_ptr<ItemTemplate> makeDollTemplate(const nlohmann::json& doll, const nlohmann::json& skeleton,
                                               const std::string& what) {
    auto spec = std::make_shared<DollSpec>(parseDoll(doll, skeleton, what));
    auto item = std::make_shared<ItemTemplate>();
    // Copies only the ItemData part of the template; kind and prefab are set separately below.
    // Item 3 gets a prefab named DOLL3.
    static_cast<ItemData&>(*item) = spec->item;
    item->kind = SHOP_TYPE::DOLL;
    item->prefab = {"DOLL" + std::to_string(spec->item.id), [spec](wd::GameObject& root) { buildDoll(root, *spec); }};
    return item;
}

std::shared_ptr<ItemTemplate> loadDollTemplate(const std::string& path, Economy* economy) {
    nlohmann::json doll = readJsonFile(path);
    // The merge comes before the scope opens, so that the scope is given the document that is
    // actually parsed, prices included. With no economy the file's own numbers or parseDoll's
    // defaults apply.
    if (economy) doll = economy->priced("dolls", std::move(doll), path);
    JsonDocumentScope dollScope(path, doll);
    const std::string skeletonName = text(doll, "skeleton", path);
    if (skeletonName.find('/') != std::string::npos || skeletonName.find("..") != std::string::npos)
        throw ContentError(path + ": the skeleton must be a file name in the same folder");
    const auto folder = std::filesystem::path(path).parent_path();
    const std::string skeletonPath = (folder / skeletonName).string();
    const nlohmann::json skeleton = readJsonFile(skeletonPath);
    // Both scopes stay open until makeDollTemplate returns, as it reads from both documents.
    JsonDocumentScope skeletonScope(skeletonPath, skeleton);
    return makeDollTemplate(doll, skeleton, path);
}

} // namespace content
