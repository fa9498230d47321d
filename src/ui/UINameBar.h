#pragma once
#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>

namespace wd {
class Button;
class GameObject;
class Label;
class Transform;
} // namespace wd

// The menu's name bar: this player's flag and name as the cloud last confirmed them, refreshed
// whenever the profile changes; a tap opens the rename pop-up.
class UINameBar : public wd::Component {
public:
    static constexpr float kClickGuard = 0.2f;

    wd::Ref<wd::Label> lblName;
    wd::Ref<wd::GameObject> sprFlag;
    wd::Ref<wd::Button> button;

    static UINameBar* build(wd::Transform* parent);
    void Refresh();
    void Click();
    const std::string& shownFlag() const { return shownFlag_; }

    void onEnable() override;
    void onDisable() override;

private:
    wd::Event<>::Handle listening_ = 0;
    std::string shownFlag_;
};
