#pragma once
#include "platform/core/Math.h"
#include "platform/render/Color.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace content {

// A content file that cannot be used; the message names the file and what is wrong.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string readTextFile(const std::string& path);
nlohmann::json readJsonFile(const std::string& path);

// Typed reads of a member; a missing or mistyped member throws ContentError naming `what`.
wd::Vec2 vec2(const nlohmann::json& j, const char* key, const std::string& what);
wd::Color color(const nlohmann::json& j, const char* key, const std::string& what);
float number(const nlohmann::json& j, const char* key, const std::string& what, std::optional<float> fallback = {});
std::string text(const nlohmann::json& j, const char* key, const std::string& what, std::optional<std::string> fallback = {});

} // namespace content
