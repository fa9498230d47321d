#pragma once
#include "props/PropSetting.h"
#include "props/PropSettings.h"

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
// settings that kind declares (name, kind, default, range, editability, as a prop type declares
// its own; any other setting is refused), and the builder that adds the kind's component to the
// item's root from the checked settings. A new kind is one entry here.
struct VehicleKind {
    std::vector<PropSetting> settings;
    std::function<Vehicle*(const ItemParts& item, const PropSettings& settings)> build;
};
struct KitKind {
    std::vector<PropSetting> settings;
    std::function<Kit*(const ItemParts& item, const PropSettings& settings)> build;
};

const std::map<std::string, VehicleKind>& vehicleKinds();
const std::map<std::string, KitKind>& kitKinds();

// `given` checked against the settings `declared` by kind `kind`, the missing ones at their
// defaults. Throws ContentError naming `what` and the setting.
PropSettings resolveKindSettings(const std::string& kind, const std::vector<PropSetting>& declared, const nlohmann::json& given,
                                 const std::string& what, const std::vector<std::string>& alsoAllowed = {});

} // namespace content
