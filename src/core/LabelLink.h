#pragma once
#include "platform/core/GameObject.h"

#include <functional>
#include <string>

// A text label of the scene as game code drives it: the object that shows it, and the setter and
// pop-in animation the scene binds to the UI toolkit. The text and visibility are kept here too,
// so headless runs and tests read what the player would see.
struct LabelLink {
    wd::Ref<wd::GameObject> object;
    std::function<void(const std::string&)> setText;
    std::function<void()> playPopIn;
    std::string text;
    bool visible = false;
    int popIns = 0;

    void show(bool on) {
        visible = on;
        if (auto* o = object.get()) o->setActive(on);
    }
    void set(const std::string& value) {
        text = value;
        if (setText) setText(value);
    }
    void popIn() {
        ++popIns;
        if (playPopIn) playPopIn();
    }
};

// A button or panel the controller shows and hides.
struct ToggleLink {
    wd::Ref<wd::GameObject> object;
    bool visible = false;
    void show(bool on) {
        visible = on;
        if (auto* o = object.get()) o->setActive(on);
    }
};
