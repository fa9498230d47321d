#pragma once
#include "common/Singleton.h"
#include "dialogs/TweenManager.h"
#include "platform/base/Log.h"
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
        if (IsShow || (tweenManagerSHOW && tweenManagerSHOW->animating)) return;
        if (debug) wd::Log::info("Show: " + this->gameObject().name());
        IsShow = true;
        if (group) group->setActive(true);
        if (tweenManagerHIDE) tweenManagerHIDE->StopPlay();
        if (tweenManagerSHOW) tweenManagerSHOW->Play();
    }

    virtual void HHide() {
        if (!IsShow || (tweenManagerHIDE && tweenManagerHIDE->animating)) return;
        if (debug) wd::Log::info("Hide: " + this->gameObject().name());
        IsShow = false;
        if (tweenManagerSHOW) tweenManagerSHOW->StopPlay();
        if (!tweenManagerHIDE) {
            if (group) group->setActive(false);
            return;
        }
        wd::Ref<wd::GameObject> g = group;
        tweenManagerHIDE->Play([g] { if (g) g->setActive(false); });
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
