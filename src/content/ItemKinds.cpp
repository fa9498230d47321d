/*
 * Turns a kind's name and its JSON settings into a configured component on an item. The caller
 * finds the kind in one of the two tables, passes its declared settings through
 * `resolveKindSettings`, fills an `ItemParts`, and then calls the kind's `build`. Parts have to
 * exist before that call, because some settings name a part and the builders look it up. A builder
 * reads its settings by the same strings the entry declares beside it, so the two must be changed
 * together.
 */
#include "content/ItemKinds.h"

#include "content/JsonFile.h"
#include "core/Bomb.h"
#include "core/BouncyBall.h"
#include "core/Canon.h"
#include "core/Explosive.h"
#include "core/FireworkMissile.h"
#include "core/Kit.h"
#include "core/Missile.h"
#include "core/PinWheel.h"
#include "core/UFO.h"
#include "core/Vehicle.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "props/PropRegistry.h"

#include <algorithm>

namespace content {
namespace {

// Makes an empty child of `on` at a point measured from the item's root, not from `on`. With the
// root at (10, 2) and `worldPos` (1, 0) the marker lands at (11, 2) wherever `on` stands. The
// root's rotation is not applied to the offset. As a child, the marker follows `on` from then on.
wd::GameObject* marker(wd::GameObject& on, const std::string& name, wd::Vec2 worldPos, const ItemParts& item) {
    wd::GameObject* m = wd::GameObject::create(name, &on.transform());
    // Positions in item data are relative to the item's root, like its parts.
    const wd::Vec3 rootPos = item.root->transform().position();
    m->transform().setPosition(rootPos + wd::Vec3(worldPos, 0));
    return m;
}

} // namespace

// An unknown name throws instead of giving null, so a misspelt part in the data stops the build
// with the item named.
wd::GameObject& ItemParts::part(const std::string& name) const {
    auto it = byName.find(name);
    if (it == byName.end()) throw ContentError(what + ": no part named \"" + name + "\"");
    return *it->second;
}

PropSettings resolveKindSettings(const std::string& kind, const std::vector<PropSetting>& declared, const nlohmann::json& given,
                                 const std::string& what, const std::vector<std::string>& alsoAllowed) {
    try {
        return resolveSettings(kind, declared, given, what, alsoAllowed);
    } catch (const PropSettingsError& e) {
        // Located in its file where the builders' scope can find it.
        if (!e.setting.empty() && given.is_object()) throw memberError(given, e.setting.c_str(), what, e.reason);
        // Without a setting's name, or when `given` is no object, there is no member to locate, so
        // the message passes on unchanged. Callers then have one error type to handle.
        throw ContentError(e.what());
    }
}

namespace {

// Forces and durations of the built-in kinds: wide ranges, so data may tune freely but cannot
// give a negative or absurd value.
PropSetting force(const char* name, double value) { return PropSetting::number(name, value, 0, 1e6); }
PropSetting seconds(const char* name, double value) { return PropSetting::number(name, value, 0, 60); }
PropSetting radius(const char* name, double value) { return PropSetting::number(name, value, 0, 100); }

// The item's part that a setting names; a setting left empty names none.
wd::GameObject* namedPart(const ItemParts& item, const PropSettings& s, const char* key) {
    // Null means the setting was left empty; a name that matches no part throws in `part`.
    const std::string name = s.text(key);
    return name.empty() ? nullptr : &item.part(name);
}

} // namespace

const std::map<std::string, VehicleKind>& vehicleKinds() {
    // Built on the first call and kept for the life of the program, so references and iterators
    // into it stay valid.
    static const std::map<std::string, VehicleKind> kinds = {
        {"Vehicle", {{}, [](const ItemParts& item, const PropSettings&) { return item.root->addComponent<Vehicle>(); }}},
        {"Canon",
         {{force("shootForce", 0), PropSetting::text("shootAudio", "cannon", "the sound clip of the shot")},
          [](const ItemParts& item, const PropSettings& s) {
              auto* v = item.root->addComponent<Canon>();
              v->shootForce = s.number("shootForce");
              v->shootAudio = s.text("shootAudio");
              return v;
          }}},
        {"UFO",
         {{PropSetting::text("pushRigid", "", "the part the saucer lifts"), seconds("flyDelay", 1.2), force("flyForce", 0),
           seconds("flyTime", 0), PropSetting::vector2("pushDirection", 1, 1, "the direction of the lift")},
          [](const ItemParts& item, const PropSettings& s) {
              auto* v = item.root->addComponent<UFO>();
              wd::GameObject* pushed = namedPart(item, s, "pushRigid");
              // `pushRigid` is declared with an empty default, so leaving it out passes the
              // settings check and is caught here.
              if (!pushed) throw ContentError(item.what + ": a flying saucer needs \"pushRigid\", the part it lifts");
              v->pushRigid = pushed->getComponent<wd::Rigidbody>();
              v->flyDelay = s.number("flyDelay");
              v->flyForce = s.number("flyForce");
              v->flyTime = s.number("flyTime");
              // Not normalised here: the default (1, 1) is about 1.41 long.
              v->pushDirection = wd::Vec3(s.vector2("pushDirection"), 0);
              return v;
          }}},
        {"FireworkMissile",
         {{seconds("launchDuration", 0), force("launchForce", 0),
           PropSetting::vector2("startpush", 0, 0, "where the push starts"),
           PropSetting::vector2("endpush", 0, 0, "where the push points"), force("triggerForce", 60), force("blowForce", 400),
           radius("blowRadius", 6), seconds("shakeDuration", 0.5)},
          [](const ItemParts& item, const PropSettings& s) {
              auto* v = item.root->addComponent<FireworkMissile>();
              // The first part in the data's order is the rocket, so reordering an item's parts
              // changes what is pushed and what explodes.
              if (item.inOrder.empty()) throw ContentError(item.what + ": a rocket needs a part to push");
              wd::GameObject& rocket = *item.inOrder.front();
              v->launchDuration = s.number("launchDuration");
              v->launchForce = s.number("launchForce");
              // Both markers hang on the rocket and so move and turn with it. With the defaults
              // they both lie on the item's root.
              v->startpush.reset(marker(rocket, "startpush", s.vector2("startpush"), item));
              v->endpush.reset(marker(rocket, "endpush", s.vector2("endpush"), item));
              // The explosive sits on the rocket part while the vehicle component sits on the
              // root; `explo` is the link between them.
              auto* explosive = rocket.addComponent<Explosive>();
              explosive->triggerForce = s.number("triggerForce");
              explosive->blowForce = s.number("blowForce");
              explosive->blowRadius = s.number("blowRadius");
              explosive->shakeDuration = s.number("shakeDuration");
              v->explo.reset(explosive);
              return v;
          }}},
        {"BouncyBall",
         {{force("bounceForce", 400)},
          [](const ItemParts& item, const PropSettings& s) {
              auto* v = item.root->addComponent<BouncyBall>();
              v->bounceForce = s.number("bounceForce");
              return v;
          }}},
    };
    return kinds;
}

const std::map<std::string, KitKind>& kitKinds() {
    // Same scheme as the vehicle table, with builders that return a `Kit`. The settings common to
    // all kits, such as the use count, are not declared here; the kit builder sets them after
    // `build` returns.
    static const std::map<std::string, KitKind> kinds = {
        {"Kit", {{}, [](const ItemParts& item, const PropSettings&) { return item.root->addComponent<Kit>(); }}},
        {"Bomb",
         {{force("triggerForce", 0), force("blowForce", 0), radius("blowRadius", 0), seconds("shakeDuration", 0),
           PropSetting::text("explosionClip", "explosion", "the sound clip of the blast")},
          [](const ItemParts& item, const PropSettings& s) {
              // The numbers default to 0, so a bomb has no blast force or radius until its data
              // gives them.
              auto* k = item.root->addComponent<Bomb>();
              k->triggerForce = s.number("triggerForce");
              k->blowForce = s.number("blowForce");
              k->blowRadius = s.number("blowRadius");
              k->shakeDuration = s.number("shakeDuration");
              k->explosionClip = s.text("explosionClip");
              return k;
          }}},
        {"Missile",
         {{seconds("launchDuration", 0), force("launchForce", 0), force("blowForce", 0), radius("blowRadius", 0),
           seconds("shakeDuration", 0), PropSetting::text("trail", "", "the child that draws the smoke trail")},
          [](const ItemParts& item, const PropSettings& s) {
              auto* k = item.root->addComponent<Missile>();
              k->launchDuration = s.number("launchDuration");
              k->launchForce = s.number("launchForce");
              k->blowForce = s.number("blowForce");
              k->blowRadius = s.number("blowRadius");
              k->shakeDuration = s.number("shakeDuration");
              // The trail is optional: with no name, `trailRenderer` stays as the component made
              // it.
              if (wd::GameObject* trail = namedPart(item, s, "trail")) k->trailRenderer.reset(trail);
              return k;
          }}},
        {"PinWheel",
         {{seconds("launchDuration", 0), force("launchForce", 0), PropSetting::text("fan", "", "the child that spins")},
          [](const ItemParts& item, const PropSettings& s) {
              auto* k = item.root->addComponent<PinWheel>();
              k->launchDuration = s.number("launchDuration");
              k->launchForce = s.number("launchForce");
              // Optional in the same way as the missile's trail.
              if (wd::GameObject* fan = namedPart(item, s, "fan")) k->fan.reset(fan);
              return k;
          }}},
    };
    return kinds;
}

} // namespace content
