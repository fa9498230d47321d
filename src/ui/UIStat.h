#pragma once
#include "platform/core/Object.h"
#include "ui/GameUI.h"
#include "ui/Screen.h"

#include <vector>

namespace wd {
class Label;
class Transform;
} // namespace wd

// The statistics page: the player's seventeen lifetime statistics as plain numbers, read each
// time the page opens.
class UIStat : public GameUI {
public:
    std::vector<wd::Ref<wd::Label>> values; // in the page's order

    // The screen under `parent` (hidden).
    static UIStat* build(wd::Transform* parent);
    // The label the page gives a statistic's key.
    static const char* Caption(const char* key);
    void Refresh();
    void SShow() override;
};

// The statistics page on the menu's stack.
class StatsScreen : public Screen {
public:
    static constexpr const char* kPanel = "UIStat";
    StatsScreen() : Screen(kPanel) {}
};
