#pragma once
#include "ui/Screen.h"

#include <string>

class ScreenTable;

// The screen of a feature still to come: its title, a plain note and the way back. Each such
// feature has its own panel, named as the finished screen's will be.
class ComingSoonScreen : public Screen {
public:
    static constexpr const char* kOnlineLevels = "UIOnlineLevel";
    static constexpr const char* kOnlineBonus = "UIOnlineBonus";

    explicit ComingSoonScreen(std::string panel) : Screen(std::move(panel)) {}
    // The online levels come from the network: their page opens only with a connection.
    bool needsConnection() const override { return panelName() == kOnlineLevels; }

    // Registers the panel `name` with its title and note.
    static void add(ScreenTable& table, const char* name, std::string title, std::string what);
};
