/*
 * Ties the kind names in item data to the code that builds them. Each table entry pairs the
 * settings a kind accepts with a function that adds its component to the item's root and fills it
 * from the JSON. checkSettings compares an item's settings with such a list, and the functions
 * find the parts they need through ItemParts, so the parts must be built first. A new setting has
 * to be added both to the list and to the function that reads it.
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

#include <algorithm>

namespace content {
namespace {

// Since a fallback is always passed, a numeric setting read through here may be left out.
float num(const nlohmann::json& s, const char* key, const ItemParts& item, float fallback) {
    return number(s, key, item.what + " settings", fallback);
}

// Creates an empty child that marks a point and moves with the object it hangs on.
wd::GameObject* marker(wd::GameObject& on, const std::string& name, wd::Vec2 worldPos, const ItemParts& item) {
    wd::GameObject* m = wd::GameObject::create(name, &on.transform());
    // Positions in item data are relative to the item's root, like its parts.
    const wd::Vec3 rootPos = item.root->transform().position();
    // Despite its name, worldPos counts from the item's root: with the root at (10, 5), (1, 2)
    // lands at (11, 7) in the world, wherever the parent part is. Only the root's position is
    // added, so a rotation or scale of the root is not taken into account.
    m->transform().setPosition(rootPos + wd::Vec3(worldPos, 0));
    return m;
}

} // namespace

// Throws for an unknown name, so callers can use the reference without a check.
wd::GameObject& ItemParts::part(const std::string& name) const {
    auto it = byName.find(name);
    if (it == byName.end()) throw ContentError(what + ": no part named \"" + name + "\"");
    return *it->second;
}

// Compares names only, not the values. It catches a misspelt setting, which would otherwise be
// ignored while the fallback took its place.
void checkSettings(const nlohmann::json& settings, const std::vector<std::string>& declared, const std::string& what) {
    if (!settings.is_object()) throw ContentError(what + ": \"settings\" must be an object");
    for (const auto& [key, value] : settings.items())
        if (std::find(declared.begin(), declared.end(), key) == declared.end())
            throw ContentError(what + ": unknown setting \"" + key + "\"");
}

const std::map<std::string, VehicleKind>& vehicleKinds() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::map<std::string, VehicleKind> kinds = {
        {"Vehicle", {{}, [](const ItemParts& item, const nlohmann::json&) { return item.root->addComponent<Vehicle>(); }}},
        {"Canon",
         {{"shootForce", "shootAudio"},
          [](const ItemParts& item, const nlohmann::json& s) {
              auto* v = item.root->addComponent<Canon>();
              v->shootForce = num(s, "shootForce", item, 0);
              v->shootAudio = text(s, "shootAudio", item.what, "cannon");
              return v;
          }}},
        {"UFO",
         {{"pushRigid", "flyDelay", "flyForce", "flyTime", "pushDirection"},
          [](const ItemParts& item, const nlohmann::json& s) {
              auto* v = item.root->addComponent<UFO>();
              // No fallback is given for this name, and part() throws if the item has no such
              // part.
              v->pushRigid = item.part(text(s, "pushRigid", item.what)).getComponent<wd::Rigidbody>();
              v->flyDelay = num(s, "flyDelay", item, 1.2f);
              v->flyForce = num(s, "flyForce", item, 0);
              v->flyTime = num(s, "flyTime", item, 0);
              // Without the setting, the component keeps its own default direction.
              if (s.contains("pushDirection")) v->pushDirection = wd::Vec3(vec2(s, "pushDirection", item.what), 0);
              return v;
          }}},
        {"FireworkMissile",
         {{"launchDuration", "launchForce", "startpush", "endpush", "triggerForce", "blowForce", "blowRadius", "shakeDuration"},
          [](const ItemParts& item, const nlohmann::json& s) {
              auto* v = item.root->addComponent<FireworkMissile>();
              // Must come before front(), which is undefined on an empty list.
              if (item.inOrder.empty()) throw ContentError(item.what + ": a rocket needs a part to push");
              // The first part in the item's order is the rocket; the push markers and the
              // explosive go on it and not on the root, so they travel with it.
              wd::GameObject& rocket = *item.inOrder.front();
              v->launchDuration = num(s, "launchDuration", item, 0);
              v->launchForce = num(s, "launchForce", item, 0);
              v->startpush.reset(marker(rocket, "startpush", vec2(s, "startpush", item.what), item));
              v->endpush.reset(marker(rocket, "endpush", vec2(s, "endpush", item.what), item));
              auto* explosive = rocket.addComponent<Explosive>();
              // These fallbacks differ from those of the Bomb kit below, which uses 0 for the same
              // four settings.
              explosive->triggerForce = num(s, "triggerForce", item, 60);
              explosive->blowForce = num(s, "blowForce", item, 400);
              explosive->blowRadius = num(s, "blowRadius", item, 6);
              explosive->shakeDuration = num(s, "shakeDuration", item, 0.5f);
              // The vehicle keeps a reference to the explosive, which sits on another object.
              v->explo.reset(explosive);
              return v;
          }}},
        {"BouncyBall",
         {{"bounceForce"},
          [](const ItemParts& item, const nlohmann::json& s) {
              auto* v = item.root->addComponent<BouncyBall>();
              v->bounceForce = num(s, "bounceForce", item, 400);
              return v;
          }}},
    };
    return kinds;
}

// Works like vehicleKinds, but as a separate table, so a name is looked up only among kits.
const std::map<std::string, KitKind>& kitKinds() {
    static const std::map<std::string, KitKind> kinds = {
        {"Kit", {{}, [](const ItemParts& item, const nlohmann::json&) { return item.root->addComponent<Kit>(); }}},
        {"Bomb",
         {{"triggerForce", "blowForce", "blowRadius", "shakeDuration", "explosionClip"},
          [](const ItemParts& item, const nlohmann::json& s) {
              auto* k = item.root->addComponent<Bomb>();
              k->triggerForce = num(s, "triggerForce", item, 0);
              k->blowForce = num(s, "blowForce", item, 0);
              k->blowRadius = num(s, "blowRadius", item, 0);
              k->shakeDuration = num(s, "shakeDuration", item, 0);
              // The clip is given by name and falls back to "explosion", just as the cannon's
              // sound falls back to "cannon".
              k->explosionClip = text(s, "explosionClip", item.what, "explosion");
              return k;
          }}},
        {"Missile",
         {{"launchDuration", "launchForce", "blowForce", "blowRadius", "shakeDuration", "trail"},
          [](const ItemParts& item, const nlohmann::json& s) {
              auto* k = item.root->addComponent<Missile>();
              k->launchDuration = num(s, "launchDuration", item, 0);
              k->launchForce = num(s, "launchForce", item, 0);
              k->blowForce = num(s, "blowForce", item, 0);
              k->blowRadius = num(s, "blowRadius", item, 0);
              k->shakeDuration = num(s, "shakeDuration", item, 0);
              // The trail is optional, but once named it must be a part of the item, or part()
              // throws.
              if (s.contains("trail")) k->trailRenderer.reset(&item.part(text(s, "trail", item.what)));
              return k;
          }}},
        {"PinWheel",
         {{"launchDuration", "launchForce", "fan"},
          [](const ItemParts& item, const nlohmann::json& s) {
              auto* k = item.root->addComponent<PinWheel>();
              k->launchDuration = num(s, "launchDuration", item, 0);
              k->launchForce = num(s, "launchForce", item, 0);
              // Optional in the same way as the missile's trail: a missing setting leaves the
              // reference as it was, a wrong name is an error.
              if (s.contains("fan")) k->fan.reset(&item.part(text(s, "fan", item.what)));
              return k;
          }}},
    };
    return kinds;
}

} // namespace content
