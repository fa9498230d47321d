/*
 * Flips a panel's shown flag at the start of each transition rather than at its end, and stops the
 * opposite tween sequence before playing its own.
 */
#include "dialogs/PanelSequence.h"

#include "dialogs/TweenManager.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"

namespace PanelSequence {

void Show(bool& isShown, wd::GameObject* group, TweenManager* showTweens, TweenManager* hideTweens, bool debug,
          const std::string& name) {
    if (isShown || (showTweens && showTweens->animating)) return;
    if (debug) wd::Log::debug("Show: " + name);
    isShown = true;
    if (group) group->setActive(true);
    // Drops the finish callback of a hide still running, which would otherwise switch the group
    // off after it was shown again.
    if (hideTweens) hideTweens->StopPlay();
    if (showTweens) showTweens->Play();
}

void Hide(bool& isShown, wd::GameObject* group, TweenManager* showTweens, TweenManager* hideTweens, bool debug,
          const std::string& name) {
    if (!isShown || (hideTweens && hideTweens->animating)) return;
    if (debug) wd::Log::debug("Hide: " + name);
    isShown = false;
    if (showTweens) showTweens->StopPlay();
    if (!hideTweens) {
        if (group) group->setActive(false);
        return;
    }
    // The callback runs later, when the group may be gone, so it holds a Ref and checks it.
    wd::Ref<wd::GameObject> g(group);
    hideTweens->Play([g] {
        if (g) g->setActive(false);
    });
}

} // namespace PanelSequence
