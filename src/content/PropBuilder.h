#pragma once
#include "core/InstantiateObject.h"

#include <nlohmann/json.hpp>

#include <string>

namespace content {

// The prop pool from its data file; ids must equal positions. Throws ContentError.
ItemPool makePropPool(const nlohmann::json& props, const std::string& what);

} // namespace content
