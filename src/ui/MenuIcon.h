#pragma once
#include "platform/core/Component.h"
#include "platform/render/Color.h"

#include <string>

// A small vector icon of the menu drawn from shapes under its object, chosen by name:
// "sound_on", "sound_off", "oc_sen_on", "oc_sen_off" (slow motion), "settings".
class MenuIcon : public wd::Component {
public:
    wd::Color color = wd::Color::white();
    int depth = 0;

    const std::string& iconName() const { return name_; }
    void setIcon(const std::string& name);

private:
    std::string name_;
};
