#pragma once
#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>
#include <string>

// The kinds of value a prop or hazard setting holds.
enum class PropSettingType { Number, Integer, Bool, Text, Vector2, Color };

const char* toString(PropSettingType type);

// One setting a prop or hazard type declares: what level data, the built-in level builders, the
// level file mapping and the editor's property panel may set on it.
struct PropSetting {
    std::string name;
    PropSettingType type = PropSettingType::Number;
    nlohmann::json defaultValue;
    double min = -std::numeric_limits<double>::infinity(); // Number and Integer only
    double max = std::numeric_limits<double>::infinity();
    bool playerEditable = false; // shown in the editor's property panel
    std::string description;
    bool required = false; // data must give it: the default is no sensible value (a ramp's end points)

    static PropSetting number(std::string name, double value, double min, double max, bool playerEditable = false,
                              std::string description = {});
    static PropSetting integer(std::string name, int64_t value, int64_t min, int64_t max, bool playerEditable = false,
                               std::string description = {});
    static PropSetting flag(std::string name, bool value, bool playerEditable = false, std::string description = {});
    static PropSetting text(std::string name, std::string value, std::string description = {});
    static PropSetting vector2(std::string name, double x, double y, std::string description = {});
    static PropSetting color(std::string name, std::string hex, std::string description = {});
    // The same setting, which data must give.
    PropSetting mustBeGiven() const {
        PropSetting s = *this;
        s.required = true;
        return s;
    }
};

// Settings that cannot be used: an unknown type or setting, a value of the wrong kind or out of
// range. The message names the place in the data and the setting.
class PropSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    PropSettingsError(const std::string& message, std::string setting, std::string reason)
        : std::runtime_error(message), setting(std::move(setting)), reason(std::move(reason)) {}
    std::string setting, reason; // the setting at fault and why, when one is
};
