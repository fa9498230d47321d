#pragma once
#include "platform/core/Math.h"

#include <functional>
#include <map>
#include <string>

namespace wd {

class GameObject;
class Transform;

// A template: a stable id and a builder that fills a fresh root object with its children and
// components. Instantiating builds a new tree each time.
struct Prefab {
    std::string id;
    std::function<void(GameObject& root)> build;

    bool valid() const { return bool(build); }
};

// Builds a fresh tree from the template under `parent`; its components wake once it is complete.
GameObject* instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);

// Templates by id, for content that names them in data.
class PrefabRegistry {
public:
    static void add(Prefab prefab);
    static const Prefab* find(const std::string& id);
    static void clear();

private:
    static std::map<std::string, Prefab>& all();
};

} // namespace wd
