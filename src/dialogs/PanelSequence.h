#pragma once
#include <string>

namespace wd {
class GameObject;
}
class TweenManager;

// The show and the hide of a panel with its optional show and hide tween sequences, shared by the
// pop-ups and the menu's screens. Each is ignored while already done or while its own sequence
// plays; `isShown` follows.
namespace PanelSequence {

void Show(bool& isShown, wd::GameObject* group, TweenManager* showTweens, TweenManager* hideTweens, bool debug,
          const std::string& name);
void Hide(bool& isShown, wd::GameObject* group, TweenManager* showTweens, TweenManager* hideTweens, bool debug,
          const std::string& name);

} // namespace PanelSequence
