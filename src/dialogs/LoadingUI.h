#pragma once
#include "common/Singleton.h"
#include "platform/core/Object.h"

#include <functional>
#include <string>

namespace wd {
class Button;
class Label;
} // namespace wd

// The modal "working" overlay of network operations. Its cancel button appears only after 10 s of
// real time, so a hung wait always has a way out; cancelling hides the overlay and runs the
// caller's cancel action (which marks its operation cancelled so a late answer is ignored).
class LoadingUI : public GameSingleton<LoadingUI> {
public:
    static constexpr float kCancelDelaySeconds = 10.0f;

    wd::Ref<wd::GameObject> group;
    wd::Ref<wd::Label> lblText;
    wd::Ref<wd::Button> btnCancel;
    std::function<void()> onClickCancel;

    // Made with its own look on its own UI root, once.
    static LoadingUI* Ensure();

    void Show();
    void ShowWithCancelAction(const std::string& text, std::function<void()> onCancel);
    void Hide();
    void ClickCancel();

    bool IsShown() const;
    bool CancelShown() const;

    void update() override;

protected:
    void onAwake() override;

private:
    wd::Routine showCancelLater();
    wd::RoutineHandle pendingCancel_ = 0;
    wd::Ref<wd::GameObject> spinner_;
};
