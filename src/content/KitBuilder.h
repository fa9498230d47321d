#pragma once
#include "core/InstantiateObject.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace content {

class Economy;

// A kit template from its data (assets/data/kits/*.json). Throws ContentError for unusable data.
std::shared_ptr<ItemTemplate> makeKitTemplate(const nlohmann::json& kit, const std::string& what);
// With `economy`, the file's prices and pay come from its row there.
std::shared_ptr<ItemTemplate> loadKitTemplate(const std::string& path, Economy* economy = nullptr);

} // namespace content
