#pragma once
#include "core/InstantiateObject.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace content {

class Economy;

// A doll template from its data file and the skeleton it names (in the same folder). Throws
// ContentError for unusable data.
std::shared_ptr<ItemTemplate> makeDollTemplate(const nlohmann::json& doll, const nlohmann::json& skeleton,
                                               const std::string& what);
// With `economy`, the file's prices and pay come from its row there.
std::shared_ptr<ItemTemplate> loadDollTemplate(const std::string& path, Economy* economy = nullptr);

} // namespace content
