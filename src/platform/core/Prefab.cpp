/*
 * Builds object trees from templates and keeps templates by id. instantiate creates the root, lets
 * the builder fill it, places it, and then ends the build so that its components wake.
 */
#include "platform/core/Prefab.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace wd {

GameObject* instantiate(const Prefab& prefab, Transform* parent) {
    return instantiate(prefab, Vec3(0), Quat(1, 0, 0, 0), parent);
}

GameObject* instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    Scene& scene = Engine::current().scene();
    if (!prefab.valid()) {
        Log::error("instantiate: template without a builder: " + prefab.id);
        return nullptr;
    }
    // Held open until endBuild, so awake already sees the finished tree and its final pose.
    scene.beginBuild();
    GameObject* root = scene.createObject(prefab.id, parent);
    prefab.build(*root);
    // The builder sets local values; the placement given here is the world pose.
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    scene.endBuild(root);
    return root;
}

std::map<std::string, Prefab>& PrefabRegistry::all() {
    static std::map<std::string, Prefab> registry;
    return registry;
}

void PrefabRegistry::add(Prefab prefab) {
    std::string id = prefab.id;
    // Adding an id again replaces the stored template in place; a pointer from find then sees the
    // new one.
    all()[id] = std::move(prefab);
}

const Prefab* PrefabRegistry::find(const std::string& id) {
    auto it = all().find(id);
    return it == all().end() ? nullptr : &it->second;
}

void PrefabRegistry::clear() { all().clear(); }

} // namespace wd
