/*
 * Makes setting declarations, one factory per kind, so that the kind and the JSON form of the
 * default agree. The resolver later reads the kind to choose its check and uses the default when
 * the data gives no value.
 */
#include "props/PropSetting.h"

const char* toString(PropSettingType type) {
    switch (type) {
    case PropSettingType::Number: return "number";
    case PropSettingType::Integer: return "integer";
    case PropSettingType::Bool: return "bool";
    case PropSettingType::Text: return "text";
    case PropSettingType::Vector2: return "vector2";
    case PropSettingType::Color: return "color";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new kind is not handled.
    return "?";
}

PropSetting PropSetting::number(std::string name, double value, double min, double max, bool playerEditable,
                                std::string description) {
    // The values are matched to the struct's fields by position, so reordering the fields of
    // PropSetting means changing this line and the one in integer.
    return {std::move(name), PropSettingType::Number, value, min, max, playerEditable, std::move(description)};
}

PropSetting PropSetting::integer(std::string name, int64_t value, int64_t min, int64_t max, bool playerEditable,
                                 std::string description) {
    // The limits are stored as double, which holds whole numbers exactly up to 2^53; the default
    // stays an integer in JSON.
    return {std::move(name), PropSettingType::Integer, value, double(min), double(max), playerEditable, std::move(description)};
}

PropSetting PropSetting::flag(std::string name, bool value, bool playerEditable, std::string description) {
    // Starts from the struct's defaults, so the limits stay infinite. The type must be set, as it
    // would otherwise remain Number.
    PropSetting s;
    s.name = std::move(name);
    s.type = PropSettingType::Bool;
    s.defaultValue = value;
    s.playerEditable = playerEditable;
    s.description = std::move(description);
    return s;
}

PropSetting PropSetting::text(std::string name, std::string value, std::string description) {
    // Takes no playerEditable argument, so the setting stays out of the editor's panel, as do
    // vector2 and color.
    PropSetting s;
    s.name = std::move(name);
    s.type = PropSettingType::Text;
    s.defaultValue = std::move(value);
    s.description = std::move(description);
    return s;
}

PropSetting PropSetting::vector2(std::string name, double x, double y, std::string description) {
    PropSetting s;
    s.name = std::move(name);
    s.type = PropSettingType::Vector2;
    // Stored as a two-element array, the same form that is required of a given value.
    s.defaultValue = nlohmann::json::array({x, y});
    s.description = std::move(description);
    return s;
}

PropSetting PropSetting::color(std::string name, std::string hex, std::string description) {
    PropSetting s;
    s.name = std::move(name);
    s.type = PropSettingType::Color;
    // Kept as text and not parsed here, so a malformed colour would not be noticed at this point.
    s.defaultValue = std::move(hex);
    s.description = std::move(description);
    return s;
}
