#pragma once
#include "platform/core/Math.h"
#include "platform/render/Color.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

// The settings of one prop or hazard, checked against its type and completed with the type's
// defaults (PropRegistry::resolve), so a builder reads every declared setting without checks.
// Reading a setting the type does not declare is a programmer error.
class PropSettings {
public:
    PropSettings() = default;
    explicit PropSettings(nlohmann::json values) : values_(std::move(values)) {}

    float number(const std::string& name) const;
    int64_t integer(const std::string& name) const;
    bool flag(const std::string& name) const;
    std::string text(const std::string& name) const;
    wd::Vec2 vector2(const std::string& name) const;
    wd::Color color(const std::string& name) const;

    bool has(const std::string& name) const { return values_.contains(name); }
    const nlohmann::json& values() const { return values_; }

private:
    const nlohmann::json& at(const std::string& name) const;
    nlohmann::json values_ = nlohmann::json::object();
};
