#pragma once
#include <functional>
#include <string>
#include <vector>

class GameUI;
namespace wd {
class Transform;
}

// The menu's panels by name, each with the builder that makes it (hidden) under the screens'
// object. registerMenuScreens fills it: the one place that lists the menu's screens.
class ScreenTable {
public:
    using Builder = std::function<GameUI*(wd::Transform* parent)>;
    struct Entry {
        std::string name;
        Builder build;
    };

    void add(std::string name, Builder build);
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// Every screen of the menu, one line each.
void registerMenuScreens(ScreenTable& table);
