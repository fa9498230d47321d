#pragma once
#include "core/InstantiateObject.h"

#include <nlohmann/json.hpp>

#include <string>

namespace content {

class Economy;

// The prop pool from its data file; ids must equal positions. Throws ContentError.
// With `economy`, each prop's price comes from its row there.
ItemPool makePropPool(const nlohmann::json& props, const std::string& what, Economy* economy = nullptr);

} // namespace content
