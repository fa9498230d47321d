#pragma once
#include "common/Singleton.h"
#include "dialogs/ActiveTween.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <functional>

// The older screen base (the feedback form, the seasonal panel): one per scene, shown at once and
// hidden after the ActiveTweens under its panel have played backwards.
template <class T>
class GameUIOld : public MonoSingleton<T> {
public:
    wd::Ref<wd::GameObject> panel;
    bool IsAnimating = false;
    std::function<void()> onHideDone;

    bool IsShow() const { return panel && panel->activeInHierarchy(); }
    virtual void Show() {
        if (panel && !IsShow()) panel->setActive(true);
    }
    virtual void Hide() {
        if (IsShow()) panel->setActive(false);
    }

    void TweenAndHide(std::function<void()> whenHidden = {}) {
        if (IsAnimating) return;
        IsAnimating = true;
        onHideDone = std::move(whenHidden);
        float longest = 0;
        if (panel)
            for (ActiveTween* t : panel->getComponentsInChildren<ActiveTween>())
                if (t->isPlayOnDisable) {
                    t->PlayReverse();
                    longest = std::max(longest, t->time);
                }
        this->startRoutine(hideAfter(longest));
    }

private:
    wd::Routine hideAfter(float seconds) {
        co_await wd::realSeconds(seconds);
        if (panel) panel->setActive(false);
        if (auto done = onHideDone) done();
        IsAnimating = false;
    }
};
