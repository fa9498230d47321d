/*
 * Keeps the table of prop types and turns raw JSON settings into checked, complete ones. A request
 * names a type; its declarations go to resolveSettings, which refuses undeclared keys, passes
 * given values through checked and fills gaps with defaults, throwing PropSettingsError at the
 * first fault. A prefab goes through the same path and then binds the result to the type's
 * builder, so bad data shows when the prefab is made and not when it is built.
 */
#include "props/PropRegistry.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The pointer refers into the settings vector, so it lasts only while this info lives and its
// vector is unchanged.
const PropSetting* PropTypeInfo::setting(const std::string& settingName) const {
    for (const auto& s : settings)
        if (s.name == settingName) return &s;
    return nullptr;
}

PropRegistry& PropRegistry::instance() {
    // Built once, on the first call. The registration works on the local r, because calling
    // instance() from inside it would re-enter this unfinished initialisation.
    static PropRegistry registry = [] {
        PropRegistry r;
        registerBuiltInPropTypes(r);
        return r;
    }();
    return registry;
}

void PropRegistry::add(PropTypeInfo type) {
    // Copied first: the right side of the assignment below is evaluated before the left, so
    // type.name would already be moved from when used as the key.
    const std::string name = type.name;
    types_[name] = std::make_shared<const PropTypeInfo>(std::move(type));
}

const PropTypeInfo* PropRegistry::find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const PropTypeInfo* PropRegistry::findByEditorName(const std::string& editorName) const {
    // Types without an editor kind hold an empty editorName, so an empty query would match one of
    // them.
    if (editorName.empty()) return nullptr;
    for (const auto& [name, type] : types_)
        if (type->editorName == editorName) return type.get();
    return nullptr;
}

std::vector<std::string> PropRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : types_) out.push_back(name);
    return out;
}

namespace {

std::string describe(const nlohmann::json& v) {
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 40) + "..." : s;
}

// 1 rather than 1.0, 0.25 as it is.
std::string plain(double d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", d);
    return buffer;
}

// The value checked against its declaration; throws with the reason.
nlohmann::json checked(const PropSetting& s, const nlohmann::json& v, const std::string& at) {
    // Always throws; the json return type only lets each case write "return fail(...)".
    auto fail = [&](const std::string& why) -> nlohmann::json {
        const std::string reason = why + " (got " + describe(v) + ")";
        throw PropSettingsError(at + ": " + reason, s.name, reason);
    };
    switch (s.type) {
    case PropSettingType::Number:
    case PropSettingType::Integer: {
        if (!v.is_number()) return fail(std::string("must be a ") + toString(s.type));
        const double d = v.get<double>();
        if (!std::isfinite(d)) return fail("must be finite");
        // A whole value written as a float is accepted: 3.0 passes and is stored as 3, while 3.5
        // is refused.
        if (s.type == PropSettingType::Integer && (v.is_number_float() && d != std::floor(d)))
            return fail("must be a whole number");
        // Both limits are inclusive. The finite test has to come earlier, since NaN compares false
        // with both and would pass.
        if (d < s.min || d > s.max) return fail("must be between " + plain(s.min) + " and " + plain(s.max));
        return s.type == PropSettingType::Integer ? nlohmann::json(int64_t(d)) : nlohmann::json(d);
    }
    case PropSettingType::Bool:
        if (!v.is_boolean()) return fail("must be true or false");
        return v;
    case PropSettingType::Text:
        if (!v.is_string()) return fail("must be a text");
        return v;
    case PropSettingType::Vector2:
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() || !std::isfinite(v[0].get<double>()) ||
            !std::isfinite(v[1].get<double>()))
            return fail("must be a pair of finite numbers");
        return v;
    case PropSettingType::Color:
        if (!v.is_string() || !wd::Color::fromHex(v.get<std::string>())) return fail("must be a colour \"RRGGBB\"");
        return v;
    }
    return fail("has an unknown kind");
}

} // namespace

PropSettings resolveSettings(const std::string& typeName, const std::vector<PropSetting>& declared, const nlohmann::json& given,
                             const std::string& where, const std::vector<std::string>& alsoAllowed) {
    if (!given.is_null() && !given.is_object()) throw PropSettingsError(where + ": settings must be an object");
    auto declaredSetting = [&](const std::string& name) {
        return std::find_if(declared.begin(), declared.end(), [&](const PropSetting& s) { return s.name == name; }) !=
               declared.end();
    };
    nlohmann::json values = nlohmann::json::object();
    // Unknown keys are refused before anything else, so a misspelt required setting is reported
    // under the name that was typed.
    if (given.is_object())
        for (const auto& [key, value] : given.items())
            if (!declaredSetting(key) && std::find(alsoAllowed.begin(), alsoAllowed.end(), key) == alsoAllowed.end())
                throw PropSettingsError(where + ": " + typeName + " has no setting \"" + key + "\"", key,
                                        "is no setting of " + typeName);
    for (const PropSetting& s : declared) {
        // A key given as null counts as present and then fails in checked, because null fits none
        // of the kinds.
        auto it = given.is_object() ? given.find(s.name) : given.end();
        const bool present = given.is_object() && it != given.end();
        if (!present && s.required)
            throw PropSettingsError(where + ": " + typeName + " needs \"" + s.name + "\"", s.name, "must be given");
        values[s.name] = present ? checked(s, *it, where + "." + s.name) : s.defaultValue;
    }
    return PropSettings(std::move(values));
}

PropSettings PropRegistry::resolve(const std::string& typeName, const nlohmann::json& given, const std::string& where) const {
    const PropTypeInfo* type = find(typeName);
    if (!type) throw PropSettingsError(where + ": unknown prop type \"" + typeName + "\"");
    return resolveSettings(typeName, type->settings, given, where);
}

wd::Prefab PropRegistry::prefab(const std::string& typeName, const nlohmann::json& given, const std::string& where,
                                std::string prefabName) const {
    // Throws for an unknown type, so the at() below finds its entry.
    PropSettings settings = resolve(typeName, given, where);
    std::shared_ptr<const PropTypeInfo> type = types_.at(typeName);
    // The closure shares ownership of the type and holds its own settings, so a prefab keeps its
    // builder even after add replaces the entry.
    return {prefabName.empty() ? typeName : std::move(prefabName),
            [type, settings](wd::GameObject& root) { type->build(root, settings); }};
}
