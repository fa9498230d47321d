#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>

class TweenManager;

// The base of the menu's screens: a panel shown with its show tweens and hidden after its hide
// tweens (either may be missing). A screen starts hidden.
class GameUI : public wd::Component {
public:
    bool debug = false;
    wd::Ref<wd::GameObject> _group;
    wd::Ref<TweenManager> _tweenManagerSHOW;
    wd::Ref<TweenManager> _tweenManagerHIDE;
    bool IsShow = false;
    bool startShown = false; // the main screen is up before the menu's first frame

    // The set-up when the screen is created: the panel hidden (unless `startShown`).
    virtual void OnCreate();
    virtual void SShow();
    virtual void HHide();

    void awake() override { OnCreate(); }
};
