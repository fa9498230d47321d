#pragma once
#include <string>
#include <vector>

#include "common/DismountData.h"
#include "platform/core/Object.h"
#include "ui/GameUI.h"
#include "ui/Screen.h"

namespace wd {
class Button;
class Label;
class ScrollView;
class Transform;
} // namespace wd

// The saved replays, newest first, each with its run (level, score, date) and the ways to watch
// it or delete it (after a confirmation). Read from the data folder each time the page opens.
class UIReplayList : public GameUI {
public:
    static UIReplayList* build(wd::Transform* parent);
    // "Double Stairs · 3,541 points · 2027-03-01 10:00", or what is known without a summary.
    static std::string Summary(const std::optional<DismountData>& run);

    void Refresh();
    void Watch(const std::string& name);
    void AskDelete(const std::string& name);
    void SShow() override;
    void update() override;
    const std::vector<std::string>& Names() const { return names_; }

private:
    wd::Ref<wd::ScrollView> view_;
    wd::Ref<wd::Label> empty_;
    std::vector<wd::Ref<wd::GameObject>> rows_;
    std::vector<std::string> names_;
    wd::Ref<wd::Button> lastFocused_;
};

// The replay list on the menu's stack.
class ReplayListScreen : public Screen {
public:
    static constexpr const char* kPanel = "UIReplayList";
    ReplayListScreen() : Screen(kPanel) {}
};
