#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

class Kit;
class Vehicle;
namespace wd {
class GameObject;
}

namespace content {

// What a kind's builder may look up in the item it is building: its parts by name, and the
// item's object.
struct ItemParts {
    wd::GameObject* root = nullptr;
    std::map<std::string, wd::GameObject*> byName;
    std::vector<wd::GameObject*> inOrder;
    std::string what; // names the item in messages

    wd::GameObject& part(const std::string& name) const;
};

// The kinds of vehicles and kits in one table: the name data uses ("Canon", "Bomb"...), the
// settings that kind reads (any other setting is refused), and the builder that adds the kind's
// component to the item's root and applies the settings. A new kind is one entry here.
struct VehicleKind {
    std::vector<std::string> settings;
    std::function<Vehicle*(const ItemParts& item, const nlohmann::json& settings)> build;
};
struct KitKind {
    std::vector<std::string> settings;
    std::function<Kit*(const ItemParts& item, const nlohmann::json& settings)> build;
};

const std::map<std::string, VehicleKind>& vehicleKinds();
const std::map<std::string, KitKind>& kitKinds();

// Refuses settings that `declared` does not list, naming the first such one.
void checkSettings(const nlohmann::json& settings, const std::vector<std::string>& declared, const std::string& what);

} // namespace content
