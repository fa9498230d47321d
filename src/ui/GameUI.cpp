/*
 * Sets a menu screen's starting visibility and passes showing and hiding to PanelSequence, which
 * receives IsShow, the panel and both tween managers on either call.
 */
#include "ui/GameUI.h"

#include "dialogs/TweenManager.h"
#include "dialogs/PanelSequence.h"
#include "platform/core/GameObject.h"

void GameUI::OnCreate() {
    IsShow = startShown;
    if (_group) _group->setActive(startShown);
}

void GameUI::SShow() {
    PanelSequence::Show(IsShow, _group.get(), _tweenManagerSHOW.get(), _tweenManagerHIDE.get(), debug, gameObject().name());
}

void GameUI::HHide() {
    PanelSequence::Hide(IsShow, _group.get(), _tweenManagerSHOW.get(), _tweenManagerHIDE.get(), debug, gameObject().name());
}
