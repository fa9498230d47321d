/*
 * Starts the matching tweens under an object in one pass; no match returns 0.
 */
#include "platform/ui/TweenGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>

namespace wd {

float playTweens(GameObject* root, bool forward, std::optional<float> group, bool fromBeginning) {
    if (!root) return 0;
    float longest = 0;
    for (Tween* t : root->getComponentsInChildren<Tween>(true)) {
        // Groups are floats, so they match within 0.01: 1.005 counts as 1, 1.02 does not.
        if (group && std::fabs(t->tweenGroup - *group) > 0.01f) continue;
        t->play(forward);
        if (fromBeginning) t->resetToBeginning();
        longest = std::max(longest, t->delay + t->duration);
    }
    return longest;
}

} // namespace wd
