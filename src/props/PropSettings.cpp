/*
 * Gives builders typed access to resolved settings. The readers fetch the JSON value through at
 * and look at its kind before converting, so a missing name falls back to a plain default such as
 * 0, false or white.
 */
#include "props/PropSettings.h"

#include "platform/base/Assert.h"

const nlohmann::json& PropSettings::at(const std::string& name) const {
    auto it = values_.find(name);
    WD_ASSERT(it != values_.end(), "a prop builder read a setting its type does not declare");
    // Static so that a reference to it can be returned; null fails the readers' kind tests.
    static const nlohmann::json none;
    return it == values_.end() ? none : *it;
}

float PropSettings::number(const std::string& name) const {
    const auto& v = at(name);
    return v.is_number() ? v.get<float>() : 0.0f;
}

int64_t PropSettings::integer(const std::string& name) const {
    const auto& v = at(name);
    return v.is_number() ? v.get<int64_t>() : 0;
}

bool PropSettings::flag(const std::string& name) const {
    const auto& v = at(name);
    return v.is_boolean() && v.get<bool>();
}

std::string PropSettings::text(const std::string& name) const {
    const auto& v = at(name);
    return v.is_string() ? v.get<std::string>() : std::string();
}

wd::Vec2 PropSettings::vector2(const std::string& name) const {
    const auto& v = at(name);
    // Only the shape is tested; that both members are numbers rests on checked or the declared
    // default.
    if (!v.is_array() || v.size() != 2) return {};
    return {v[0].get<float>(), v[1].get<float>()};
}

wd::Color PropSettings::color(const std::string& name) const {
    const auto& v = at(name);
    if (!v.is_string()) return wd::Color::white();
    return wd::Color::fromHex(v.get<std::string>()).value_or(wd::Color::white());
}
