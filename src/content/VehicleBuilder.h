#pragma once
#include "core/InstantiateObject.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace content {

class Economy;

// A vehicle template from its data (assets/data/vehicles/*.json). Throws ContentError for
// unusable data, naming `what` and the field.
std::shared_ptr<ItemTemplate> makeVehicleTemplate(const nlohmann::json& vehicle, const std::string& what);
// With `economy`, the file's prices and pay come from its row there.
std::shared_ptr<ItemTemplate> loadVehicleTemplate(const std::string& path, Economy* economy = nullptr);

// Reads the item fields every catalogue entry carries.
ItemData readItemData(const nlohmann::json& j, const std::string& what);

} // namespace content
