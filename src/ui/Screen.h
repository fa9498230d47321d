#pragma once
#include <string>

class GameUI;
class ScreenStack;

// One page of the menu as the screen stack holds it: which panel it shows and the arguments it was
// opened with. Panels are built once per menu scene (ScreenTable) and kept, so going back costs no
// rebuilding; a screen is made afresh for each opening.
class Screen {
public:
    explicit Screen(std::string panelName) : panelName_(std::move(panelName)) {}
    virtual ~Screen() = default;

    const std::string& panelName() const { return panelName_; }
    // Opened only once the connection check answers yes (it says why not itself).
    virtual bool needsConnection() const { return false; }
    // Comes on top of the stack (opened, or back to it): shows its panel with its arguments.
    virtual void show(GameUI& panel);
    // Esc or B while on top: true when the screen dealt with it (the stack goes back otherwise).
    virtual bool back(GameUI&) { return false; }

private:
    std::string panelName_;
};
