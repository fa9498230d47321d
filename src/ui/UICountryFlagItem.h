#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <functional>
#include <string>

namespace wd {
class GameObject;
class Transform;
} // namespace wd

// One flag of the rename pop-up's grid: its picture, a tick when it is the one chosen, and a tap
// that names its code to the pop-up.
class UICountryFlagItem : public wd::Component {
public:
    static constexpr float kClickGuard = 0.2f;

    std::string _linkFlag;
    wd::Ref<wd::GameObject> sprFlag;
    wd::Ref<wd::GameObject> groupTick;
    std::function<void(const std::string&)> onClickCallBack;

    static UICountryFlagItem* build(wd::Transform* parent, const std::string& code);
    void Set(const std::string& code);
    void SetTick(const std::string& chooseFlagId);
    void Click();
};
