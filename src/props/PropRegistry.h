#pragma once
#include "props/PropSetting.h"
#include "props/PropSettings.h"

#include "platform/core/Prefab.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wd {
class GameObject;
}

// A kind of prop or hazard: its name, the settings it declares, and the builder that gives a fresh
// object its components from checked settings.
struct PropTypeInfo {
    using Builder = std::function<void(wd::GameObject& root, const PropSettings& settings)>;

    std::string name;         // the name level data uses ("Crate", "Saw")
    std::string editorName;   // the editor object kind it stands for ("SAW"), empty when the editor has none
    std::string speedSetting; // the setting an editor speed slider drives, empty when none
    std::vector<PropSetting> settings;
    Builder build;

    const PropSetting* setting(const std::string& settingName) const;
};

// Every prop and hazard type, registered once under its name. Level data, the built-in level
// builders, the level file mapping and the editor's property panel all read this one table.
class PropRegistry {
public:
    static PropRegistry& instance(); // with every built-in type registered

    // Registers a type; a second type under the same name replaces the first (tests use it).
    void add(PropTypeInfo type);
    const PropTypeInfo* find(const std::string& name) const;
    const PropTypeInfo* findByEditorName(const std::string& editorName) const;
    std::vector<std::string> names() const;

    // The settings of `type` from data: every given value checked against its declaration, every
    // missing one filled with its default. Throws PropSettingsError naming `where`.
    PropSettings resolve(const std::string& type, const nlohmann::json& given, const std::string& where) const;
    // A template that builds the type with these settings (checked now, not when built).
    wd::Prefab prefab(const std::string& type, const nlohmann::json& given, const std::string& where,
                      std::string prefabName = {}) const;

private:
    std::map<std::string, std::shared_ptr<const PropTypeInfo>> types_;
};

// Settings `given` in data for anything that declares its settings as a prop type does (vehicle,
// kit, ground and decoration kinds too): each checked against its declaration, each missing one
// filled with its default. Members named in `alsoAllowed` are passed over (an entry's own "type").
// Throws PropSettingsError naming `where` and the setting.
PropSettings resolveSettings(const std::string& typeName, const std::vector<PropSetting>& declared, const nlohmann::json& given,
                             const std::string& where, const std::vector<std::string>& alsoAllowed = {});

// The built-in types: one line each in PropTypes.cpp.
void registerBuiltInPropTypes(PropRegistry& registry);
