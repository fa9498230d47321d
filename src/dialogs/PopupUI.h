#pragma once
#include "common/Singleton.h"
#include "dialogs/PanelSequence.h"
#include "dialogs/TweenManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

// The base of the game's pop-ups (rank rewards, the online level pop-up, renaming, the spin prize,
// the feedback form...): one instance each, shown and hidden with a show and a hide tween
// sequence (either may be missing).
template <class T>
class PopupUI : public Singleton<T> {
public:
    enum class StartAction { Show = 0, Hide = 1 };

    bool debug = false;
    wd::Ref<wd::GameObject> group;
    wd::Ref<TweenManager> tweenManagerSHOW;
    wd::Ref<TweenManager> tweenManagerHIDE;
    StartAction startAction = StartAction::Hide;
    bool IsShow = false;

    void LoadOnceTime() override {
        IsShow = startAction == StartAction::Show;
        if (group) group->setActive(IsShow);
    }

    virtual void SShow() {
        PanelSequence::Show(IsShow, group.get(), tweenManagerSHOW.get(), tweenManagerHIDE.get(), debug,
                            this->gameObject().name());
    }
    virtual void HHide() {
        PanelSequence::Hide(IsShow, group.get(), tweenManagerSHOW.get(), tweenManagerHIDE.get(), debug,
                            this->gameObject().name());
    }

    // The tap on the pop-up's backdrop; taps closer than 0.1 s of real time count once.
    void ClickMask() {
        const double now = wd::Time::realtimeSinceStartup();
        if (lastMaskClick_ >= 0 && now - lastMaskClick_ < 0.1) return;
        lastMaskClick_ = now;
        HHide();
    }

private:
    double lastMaskClick_ = -1;
};
