/*
 * Turns a vehicle's JSON into an item template whose prefab builds the vehicle's physics objects.
 * Data is parsed and checked once, before the template exists, and the resulting spec is shared by
 * the prefab's closure, so each build reads the same checked values without touching the JSON file
 * again. Parts must be listed parent first: the parser enforces that order, and the builder relies
 * on it when it looks up parents and collision partners by name. Positions and angles in the data
 * are in the vehicle's frame and become parent-relative only when the objects are created.
 */
#include "content/VehicleBuilder.h"

#include "content/Economy.h"
#include "content/ItemKinds.h"
#include "content/JsonFile.h"
#include "content/ShapeLook.h"
#include "core/DollAnima.h"
#include "core/GameLayers.h"
#include "core/Vehicle.h"
#include "core/VehicleFreeRotateZ.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace content {
namespace {

// One part as parsed. The shape's position and angle, and the pivot, are in the vehicle's frame,
// not the parent's. An empty `parent` hangs the part directly from the vehicle's root.
struct PartSpec {
    std::string name, parent, joint, tag;
    ShapeLook shape;
    float mass = 1;
    wd::Vec2 pivot{0, 0};
    bool hasPivot = false;
    float motorForce = 0;
    bool useLimits = false;
    wd::JointLimits limits;
    float friction = 0.6f, bounciness = 0;
    bool freeRotateZ = false;
    bool riderPasses = false;
    std::vector<std::string> passes; // parts this one passes through
    // The part's whole JSON object, kept because its extra shapes are read from it at build time,
    // after parsing is over.
    nlohmann::json look;
};

struct VehicleSpec {
    ItemData item;
    std::string kind, prefix, engine;
    float breakForce = 0, breakTorque = 0, targetVelocity = 0, force = 0, maxPitch = 4;
    int32_t holdMultiple = 1;
    std::vector<PartSpec> parts;
    PropSettings settings;
};

// Turns counter-clockwise for positive degrees: (1, 0) by 90 becomes (0, 1).
wd::Vec2 rotate(wd::Vec2 v, float degrees) {
    const float a = degrees * wd::kDegToRad, c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The pointer leads into the vector, so it is valid only until the vector grows. The parser uses
// it just as a yes or no before its next push_back; the builder keeps it while the list is
// constant.
const PartSpec* findSpec(const std::vector<PartSpec>& parts, const std::string& name) {
    for (auto& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

// Reads and checks the whole vehicle, throwing at the first problem. The builder does its lookups
// with `at` and without checks of its own, so a rule dropped here surfaces there as an exception
// or a null pointer.
VehicleSpec parseVehicle(const nlohmann::json& j, const std::string& what) {
    VehicleSpec spec;
    spec.item = readItemData(j, what);
    spec.kind = text(j, "kind", what, "Vehicle");
    auto kind = vehicleKinds().find(spec.kind);
    if (kind == vehicleKinds().end()) throw ContentError(what + ": unknown vehicle kind \"" + spec.kind + "\"");
    spec.prefix = text(j, "prefix", what);
    if (!DollAnima::poseTable().count(spec.prefix)) throw ContentError(what + ": \"" + spec.prefix + "\" is no pose prefix");
    spec.engine = text(j, "engine", what, "");
    spec.breakForce = number(j, "breakForce", what);
    // A vehicle that names no break torque uses its break force for both.
    spec.breakTorque = number(j, "breakTorque", what, spec.breakForce);
    spec.targetVelocity = number(j, "targetVelocity", what, 0);
    spec.force = number(j, "force", what, 0);
    spec.maxPitch = number(j, "maxPitch", what, 4);
    spec.holdMultiple = int32_t(number(j, "holdMultiple", what, 1));
    spec.settings = resolveKindSettings(spec.kind, kind->second.settings, fields(j, "settings"), what + " settings");
    auto parts = j.find("parts");
    if (parts == j.end() || !parts->is_array() || parts->empty()) throw ContentError(what + ": a vehicle needs \"parts\"");
    for (const auto& p : *parts) {
        PartSpec part;
        part.name = text(p, "name", what);
        const std::string where = what + " part " + part.name;
        // Names are the keys of the builder's part map, where a second part of the same name would
        // replace the first.
        if (findSpec(spec.parts, part.name)) throw ContentError(where + ": two parts have this name");
        part.parent = text(p, "parent", where, "");
        // Only the parts read so far are searched, so a parent has to come earlier in the list.
        // That also rules out a part hanging from itself and loops of parents.
        if (!part.parent.empty() && !findSpec(spec.parts, part.parent))
            throw ContentError(where + ": hangs from " + part.parent + ", listed after it or missing");
        part.shape = readShape(p, where, 2);
        part.mass = number(p, "mass", where, 1);
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // masses.
        if (!(part.mass > 0)) throw ContentError(where + ": \"mass\" must be positive");
        // A part with a parent is welded to it unless the data says otherwise; a part without one
        // gets no joint.
        part.joint = text(p, "joint", where, part.parent.empty() ? "none" : "fixed");
        if (part.joint != "none" && part.joint != "fixed" && part.joint != "hinge")
            throw ContentError(where + ": \"joint\" is fixed, hinge or none");
        // Only an explicit "fixed" or "hinge" can get here without a parent, as the default for
        // such a part is "none".
        if (part.joint != "none" && part.parent.empty()) throw ContentError(where + ": a joint needs a parent part");
        if (p.contains("pivot")) {
            part.pivot = vec2(p, "pivot", where);
            part.hasPivot = true;
        }
        part.motorForce = number(p, "motorForce", where, 0);
        if (p.contains("limits")) {
            const wd::Vec2 l = vec2(p, "limits", where);
            part.limits = {l.x, l.y, 0};
            part.useLimits = true;
        }
        part.friction = number(p, "friction", where, 0.6f);
        part.bounciness = number(p, "bounciness", where, 0);
        part.freeRotateZ = p.value("freeRotateZ", false);
        part.riderPasses = p.value("riderPasses", false);
        for (const auto& other : entries(p, "passes")) {
            // The builder fetches the other part's collider while it creates this one, so the
            // other must already have been built.
            if (!other.is_string() || !findSpec(spec.parts, other.get<std::string>()))
                throw ContentError(where + ": \"passes\" lists parts given before this one");
            part.passes.push_back(other.get<std::string>());
        }
        part.tag = text(p, "tag", where, "");
        part.look = p;
        spec.parts.push_back(std::move(part));
    }
    // Settings that name a part must name one of this vehicle's.
    for (const char* key : {"pushRigid"})
        if (spec.settings.has(key) && !spec.settings.text(key).empty() && !findSpec(spec.parts, spec.settings.text(key)))
            throw ContentError(what + ": \"" + key + "\" names no part");
    return spec;
}

// Builds the parts in list order, then lets the vehicle kind assemble its component from them, and
// last copies the common values onto that component. Whatever needs the Vehicle is collected in
// local lists during the loop, because the Vehicle does not exist until the loop is done.
void buildVehicle(wd::GameObject& root, const VehicleSpec& spec, const std::string& what) {
    ItemParts item;
    item.root = &root;
    item.what = what;
    std::vector<VehicleFreeRotateZ*> freeRotate;
    std::vector<wd::Collider*> passThrough;
    std::vector<std::pair<wd::Collider*, wd::Collider*>> passing;
    for (const PartSpec& part : spec.parts) {
        const PartSpec* parentSpec = part.parent.empty() ? nullptr : findSpec(spec.parts, part.parent);
        wd::GameObject* parent = parentSpec ? item.byName.at(part.parent) : &root;
        const wd::Vec2 parentPos = parentSpec ? parentSpec->shape.pos : wd::Vec2(0);
        const float parentAngle = parentSpec ? parentSpec->shape.angle : 0;
        wd::GameObject* object = wd::GameObject::create(part.name, &parent->transform());
        object->setLayer(GameLayers::Vehicle);
        if (!part.tag.empty()) object->setTag(part.tag);
        // The offset is turned back by the parent's angle to land in the parent's frame. With a
        // parent at (2, 0) turned 90 degrees and a part at (2, 1), the offset (0, 1) becomes (1,
        // 0).
        object->transform().setLocalPosition(wd::Vec3(rotate(part.shape.pos - parentPos, -parentAngle), 0));
        object->transform().setLocalRotation(wd::rotationZ(part.shape.angle - parentAngle));
        auto* body = object->addComponent<wd::Rigidbody>();
        body->setMass(part.mass);
        // Forces do not move a kinematic body, so the parts keep their arrangement until the flag
        // is cleared.
        body->setKinematic(true);
        addShapeCollider(*object, part.shape);
        auto* collider = object->getComponent<wd::Collider>();
        collider->setFriction(part.friction);
        collider->setBounciness(part.bounciness);
        if (part.riderPasses) passThrough.push_back(collider);
        for (const std::string& other : part.passes)
            passing.emplace_back(collider, item.byName.at(other)->getComponent<wd::Collider>());
        // The object already stands at the shape's position and angle. The sprite is its child and
        // applies them again, so the copy is zeroed to avoid a double offset.
        ShapeLook own = part.shape;
        own.pos = {0, 0};
        own.angle = 0;
        addShapeSprite(*object, part.name + "Sprite", own);
        addLooks(*object, part.look, what + " part " + part.name, own.order);
        if (part.joint != "none") {
            // Without a pivot the anchor is the part's centre. An unturned part at (3, 1) with its
            // pivot at (3, 0) gets the anchor (0, -1).
            wd::Joint* joint = nullptr;
            // Anchors are given in the vehicle's frame; the joint wants them in the part's own.
            const wd::Vec2 anchor = part.hasPivot ? rotate(part.pivot - part.shape.pos, -part.shape.angle) : wd::Vec2(0);
            if (part.joint == "hinge") {
                auto* hinge = object->addComponent<wd::HingeJoint>();
                // Positive motor speeds turn the wheel clockwise: forward, to the right.
                hinge->setAxis({0, 0, -1});
                hinge->setMotor({0, part.motorForce, true});
                if (part.useLimits) {
                    hinge->setLimits(part.limits);
                    hinge->setUseLimits(true);
                }
                joint = hinge;
            } else {
                joint = object->addComponent<wd::FixedJoint>();
            }
            // A joint implies a parent part, checked while parsing, and that part got its
            // Rigidbody in an earlier pass of this loop.
            joint->setConnectedBody(parent->getComponent<wd::Rigidbody>());
            joint->setAnchor(wd::Vec3(anchor, 0));
        }
        if (part.freeRotateZ) {
            auto* lock = object->addComponent<VehicleFreeRotateZ>();
            lock->rigidbody = body;
            freeRotate.push_back(lock);
        }
        // Registered for the later parts, which find their parent and their `passes` partners
        // here.
        item.byName[part.name] = object;
        item.inOrder.push_back(object);
    }
    Vehicle* vehicle = vehicleKinds().at(spec.kind).build(item, spec.settings);
    vehicle->setItemData(spec.item);
    vehicle->prefix = spec.prefix;
    vehicle->vehicleEngine = spec.engine;
    vehicle->breakForce = spec.breakForce;
    vehicle->breakTorque = spec.breakTorque;
    vehicle->targetVelocity = spec.targetVelocity;
    vehicle->force = spec.force;
    vehicle->maxPitch = spec.maxPitch;
    vehicle->holdMultiple = spec.holdMultiple;
    vehicle->engineAudio = root.addComponent<wd::AudioSource>();
    for (wd::Collider* c : passThrough) vehicle->riderPassThrough.emplace_back(c);
    for (auto& [a, b] : passing) vehicle->passingParts.emplace_back(wd::Ref<wd::Collider>(a), wd::Ref<wd::Collider>(b));
    // A locked body turns free once the engine stops.
    for (VehicleFreeRotateZ* lock : freeRotate) {
        // The handler holds a weak reference, as the lock may be destroyed before the engine
        // stops; it then does nothing.
        wd::Ref<VehicleFreeRotateZ> ref(lock);
        vehicle->onStopEngine.add([ref] {
            if (VehicleFreeRotateZ* l = ref.get()) l->UnFreezeZ();
        });
    }
}

} // namespace

// `id` and `itemName` have no fallback. Price and play time default to 0, the coin bonus to 1 and
// the event flag to false.
ItemData readItemData(const nlohmann::json& j, const std::string& what) {
    ItemData item;
    item.id = int32_t(number(j, "id", what));
    item.price = int32_t(number(j, "price", what, 0));
    item.playTime = int32_t(number(j, "playTime", what, 0));
    item.itemName = text(j, "itemName", what);
    item.bonusCoinEarn = number(j, "bonusCoinEarn", what, 1);
    item.isEventItem = j.value("isEventItem", false);
    return item;
}

// Bad data throws here rather than when a vehicle is first built, since parsing comes before the
// template is made.
std::shared_ptr<ItemTemplate> makeVehicleTemplate(const nlohmann::json& vehicle, const std::string& what) {
    auto spec = std::make_shared<VehicleSpec>(parseVehicle(vehicle, what));
    auto item = std::make_shared<ItemTemplate>();
    // Assigns only the ItemData base; the template's own fields, such as kind and prefab, are set
    // separately.
    static_cast<ItemData&>(*item) = spec->item;
    item->kind = SHOP_TYPE::VEHICLE;
    // The closure owns a share of the spec and a copy of `what`, so the prefab stays usable after
    // this function returns.
    item->prefab = {"VEHICLE" + std::to_string(spec->item.id),
                    [spec, what](wd::GameObject& root) { buildVehicle(root, *spec, what); }};
    return item;
}

// The economy's values go in before parsing, so the parser sees only the final document. The scope
// object has to live until the template is made, which is why it is a named local.
std::shared_ptr<ItemTemplate> loadVehicleTemplate(const std::string& path, Economy* economy) {
    nlohmann::json j = readJsonFile(path);
    if (economy) j = economy->priced("vehicles", std::move(j), path);
    JsonDocumentScope scope(path, j);
    return makeVehicleTemplate(j, path);
}

} // namespace content
