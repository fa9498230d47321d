/*
 * Checks the timing of the loading overlay, of tween groups, and of popups and screens that play a
 * sequence before they hide. Each test builds a small object tree in a scene with a fixed frame
 * length, starts an action and then moves the clock by hand, so nothing depends on real time.
 * Callbacks add to counters, which shows both that they ran and that they ran only once.
 */
#include "platform/ui/UIScene.h"

#include "dialogs/ActiveTween.h"
#include "dialogs/GameUIOld.h"
#include "dialogs/LoadingUI.h"
#include "dialogs/PopupUI.h"
#include "dialogs/TweenManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/UISprite.h"

namespace {

// With frames of 0.1 s a deadline can be met up to a frame late, so the tests check a little
// before and a little after it.
struct TimedScene : UIScene {
    TimedScene() : UIScene(320, 180) { frames.setFrameSeconds(0.1); }
};

// Adds the sprite first, so the alpha tween has something to fade. The tween is left disabled and
// does not move until a manager or a screen plays it.
wd::TweenAlpha* fade(wd::GameObject* o, float duration, float delay = 0, float group = 0) {
    o->addComponent<wd::UISprite>();
    auto* t = o->addComponent<wd::TweenAlpha>();
    t->from = 0;
    t->to = 1;
    t->duration = duration;
    t->delay = delay;
    t->tweenGroup = group;
    t->setEnabled(false);
    return t;
}

// The base classes take the derived class as their template argument, so an empty subclass is
// enough to test what they do themselves.
class TestPopup : public PopupUI<TestPopup> {};
class TestOldScreen : public GameUIOld<TestOldScreen> {};

} // namespace

TEST(LoadingUI, ASecondShowKeepsOneOverlayTheLatestTextAndRestartsTheCancelWait) {
    TimedScene s;
    LoadingUI* loading = LoadingUI::Ensure();
    int firstCancel = 0, secondCancel = 0;
    loading->ShowWithCancelAction("Uploading", [&] { ++firstCancel; });
    s.frames.advanceSeconds(6);
    EXPECT_FALSE(loading->CancelShown());
    loading->ShowWithCancelAction("Downloading", [&] { ++secondCancel; });
    EXPECT_EQ(loading->lblText->text(), "Downloading");
    EXPECT_EQ(wd::GameObject::find("LoadingUI")->transform().children().size(), 1u) << "one overlay";
    s.frames.advanceSeconds(9.5); // 15.5 s after the first show: its wait is gone
    EXPECT_TRUE(loading->IsShown());
    EXPECT_FALSE(loading->CancelShown());
    // 9.5 + 0.7 makes 10.2 s since the second show, just past its wait of ten seconds.
    s.frames.advanceSeconds(0.7);
    EXPECT_TRUE(loading->CancelShown()) << "10 s after the latest show";
    // The second show replaced the cancel action along with the text, so only the second counter
    // goes up.
    loading->ClickCancel();
    EXPECT_FALSE(loading->IsShown());
    EXPECT_EQ(firstCancel, 0);
    EXPECT_EQ(secondCancel, 1);
}

TEST(LoadingUI, HiddenBeforeTenSecondsTheCancelButtonNeverShows) {
    TimedScene s;
    LoadingUI* loading = LoadingUI::Ensure();
    loading->Show();
    // One second short of the wait; the 5 s after the hide would take it past ten if it still ran.
    s.frames.advanceSeconds(9);
    loading->Hide();
    s.frames.advanceSeconds(5);
    loading->group->setActive(true); // even shown again by hand, the dropped wait does not fire
    s.frames.advanceSeconds(5);
    EXPECT_FALSE(loading->CancelShown());
}

TEST(TweenManager, PlaysItsGroupAndReportsOnceTheLongestFinished) {
    TimedScene s;
    wd::GameObject* panel = wd::GameObject::create("Panel", s.top());
    auto* manager = panel->addComponent<TweenManager>();
    manager->tweenGroup = 1;
    manager->stopAction = TweenManager::StopAction::Disable;
    // A is done after 0.5 s, but B waits 0.4 s and then runs for 0.6 s. The group is therefore
    // finished at 1.0 s, between the checks at 0.9 s and 1.1 s.
    wd::TweenAlpha* a = fade(wd::GameObject::create("A", &panel->transform()), 0.5f, 0, 1);
    fade(wd::GameObject::create("B", &panel->transform()), 0.6f, 0.4f, 1);
    wd::TweenAlpha* other = fade(wd::GameObject::create("Other", &panel->transform()), 0.2f, 0, 2);
    int finished = 0;
    manager->Play([&] { ++finished; });
    EXPECT_TRUE(manager->animating);
    EXPECT_TRUE(a->enabled());
    EXPECT_FALSE(other->enabled()) << "another group stays";
    s.frames.advanceSeconds(0.9);
    EXPECT_EQ(finished, 0);
    s.frames.advanceSeconds(0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(manager->animating);
    EXPECT_FALSE(a->gameObject().activeSelf()) << "Disable turns the group's objects off";
    EXPECT_TRUE(other->gameObject().activeSelf());

    manager->Play([&] { ++finished; });
    s.frames.advanceSeconds(0.2);
    // After 0.2 s of its 0.5 s the tween A would stand at about 0.4, so a factor of 1 can only
    // come from the stop.
    manager->StopPlay();
    EXPECT_FLOAT_EQ(a->factor(), 1.0f) << "jumped to the end";
    s.frames.advanceSeconds(2);
    EXPECT_EQ(finished, 1) << "a stopped play never reports";
}

TEST(PopupUI, ShowsAtOnceAndHidesAfterItsHideSequence) {
    TimedScene s;
    wd::GameObject* root = wd::GameObject::create("Popup", s.top());
    // Kept inactive while it is put together, so that the popup finds its group and its hide
    // sequence already set when it wakes.
    root->setActive(false);
    wd::GameObject* group = wd::GameObject::create("Group", &root->transform());
    auto* hide = wd::GameObject::create("Hide", &root->transform())->addComponent<TweenManager>();
    // Points the manager at the popup's group, because the tweens to play are there and not under
    // the Hide object itself.
    hide->tweenTargets.reset(group);
    fade(wd::GameObject::create("Fade", &group->transform()), 0.3f);
    auto* popup = root->addComponent<TestPopup>();
    popup->group.reset(group);
    popup->tweenManagerHIDE.reset(hide);
    root->setActive(true);
    EXPECT_FALSE(group->activeSelf()) << "starts hidden";
    popup->SShow();
    EXPECT_TRUE(popup->IsShow);
    EXPECT_TRUE(group->activeSelf());
    popup->ClickMask();
    popup->ClickMask(); // within 0.1 s: one tap
    EXPECT_FALSE(popup->IsShow);
    EXPECT_TRUE(group->activeSelf()) << "the hide sequence plays first";
    // Outlasts the 0.3 s fade, after which the group is turned off.
    s.frames.advanceSeconds(0.4);
    EXPECT_FALSE(group->activeSelf());
}

TEST(GameUIOld, TweenAndHidePlaysBackwardsThenHidesOnce) {
    TimedScene s;
    wd::GameObject* root = wd::GameObject::create("Old", s.top());
    wd::GameObject* panel = wd::GameObject::create("Panel", &root->transform());
    wd::GameObject* item = wd::GameObject::create("Item", &panel->transform());
    fade(item, 1.0f);
    auto* tween = item->addComponent<ActiveTween>();
    // This time decides when the screen hides, not the 1.0 s of the fade: it is still shown after
    // 0.3 s and gone after 0.6 s.
    tween->time = 0.5f;
    auto* screen = root->addComponent<TestOldScreen>();
    screen->panel.reset(panel);
    EXPECT_TRUE(screen->IsShow());
    int done = 0;
    screen->TweenAndHide([&] { ++done; });
    // Adds 10 instead of 1, so the final count of 1 proves that the first callback ran once and
    // this one not at all.
    screen->TweenAndHide([&] { done += 10; }); // ignored while animating
    EXPECT_FALSE(item->getComponent<wd::TweenAlpha>()->forward());
    s.frames.advanceSeconds(0.3);
    EXPECT_TRUE(screen->IsShow());
    s.frames.advanceSeconds(0.3);
    EXPECT_FALSE(screen->IsShow());
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(screen->IsAnimating);
    screen->Show();
    EXPECT_TRUE(item->getComponent<wd::TweenAlpha>()->forward()) << "shown again, its tweens play forwards";
}
