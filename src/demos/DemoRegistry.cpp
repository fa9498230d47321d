/*
 * Keeps demo builders by name in one shared registry. Registering a name again replaces its entry,
 * find returns null for an unknown name, and the map's order makes names come out sorted.
 */
#include "demos/DemoRegistry.h"

DemoRegistry& DemoRegistry::instance() {
    static DemoRegistry registry;
    return registry;
}

void DemoRegistry::registerDemo(const std::string& name, Builder builder, std::string description) {
    demos_[name] = Demo{std::move(description), std::move(builder)};
}

const DemoRegistry::Demo* DemoRegistry::find(const std::string& name) const {
    auto it = demos_.find(name);
    return it == demos_.end() ? nullptr : &it->second;
}

std::vector<std::string> DemoRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [name, demo] : demos_) out.push_back(name);
    return out;
}
