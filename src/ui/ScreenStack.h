#pragma once
#include "common/Singleton.h"
#include "platform/core/Object.h"
#include "ui/Screen.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class GameUI;
class ScreenTable;

// The menu's screens: every panel of the table, built once under this object, and the back stack
// of the screens opened on them. One is shown at a time, the top; Esc or B (Backspace too, away
// from the first screen) goes back to the screen that opened it.
class ScreenStack : public Singleton<ScreenStack> {
public:
    // Builds every panel of `table` under this object, hidden (call once, before the stack wakes).
    void build(const ScreenTable& table);
    GameUI* panel(const std::string& name) const;
    template <class T>
    T* panelAs(const std::string& name) const {
        return dynamic_cast<T*>(panel(name));
    }

    // Puts `screen` on top and shows it; the screen below hides. A screen whose panel is lower in
    // the stack brings the stack back down to it, with the new arguments; one whose panel is on
    // top already changes nothing. A screen that needs the network opens when the check says so.
    void open(std::unique_ptr<Screen> screen);
    // Back to the screen below; the first screen stays.
    void back();
    // For back buttons: back on the menu's stack, if there is one.
    static void GoBack();

    Screen* top() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    // The panel name of the top screen ("" when none is open).
    std::string topName() const { return top() ? top()->panelName() : std::string(); }
    // The screens' panel names, from the first up.
    std::vector<std::string> names() const;

    // The first screens: the main screen, the page the last scene handed back to, and a daily
    // reward waiting to be claimed on top of them.
    void OpenFirstScreens();

    void start() override { OpenFirstScreens(); }
    void update() override;

private:
    void place(std::unique_ptr<Screen> screen);
    GameUI* panelOf(const Screen& screen) const;

    std::vector<std::pair<std::string, wd::Ref<GameUI>>> panels_;
    std::vector<std::unique_ptr<Screen>> stack_;
};
