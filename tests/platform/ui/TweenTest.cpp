/*
 * Runs UI tweens at a fixed frame length and checks the values they set part of the way and at the
 * end. Time passes only through stepped frames, so a count of frames times 0.02 s gives the moment
 * being checked. Single tweens come first, then several on one object, then a whole group started
 * together.
 */
#include "UIScene.h"

#include "platform/core/Time.h"
#include "platform/ui/TweenColor.h"
#include "platform/ui/TweenGroup.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/UISprite.h"

using namespace wd;

// 50 frames a second, so times land on frames exactly.
constexpr double kFrame = 0.02;

TEST(Tweens, DelayDurationForwardBackwardAndFinish) {
    UIScene s;
    s.frames.setFrameSeconds(kFrame);
    GameObject* o = GameObject::create("Moving", s.top());
    auto* t = o->addComponent<TweenPosition>();
    t->from = Vec3(0, 0, 0);
    t->to = Vec3(100, 0, 0);
    t->duration = 1.0f;
    t->delay = 0.5f;
    int finished = 0;
    t->onFinished.add([&] { ++finished; });
    s.frames.step(25); // the delay
    EXPECT_NEAR(o->transform().localPosition().x, 0, 1e-3);
    // Another 25 frames are 0.5 s of the 1 s duration, so half of the way to 100.
    s.frames.step(25);
    EXPECT_NEAR(o->transform().localPosition().x, 50, 1.0);
    // One frame more than the remaining 0.5 s needs, so a rounding error in the summed time cannot
    // leave the tween unfinished.
    s.frames.step(26);
    EXPECT_NEAR(o->transform().localPosition().x, 100, 1e-3);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->enabled());
    // Backwards from the end, without the delay this time.
    t->delay = 0;
    t->playReverse();
    s.frames.step(25);
    EXPECT_NEAR(o->transform().localPosition().x, 50, 1.0);
    s.frames.step(30);
    EXPECT_NEAR(o->transform().localPosition().x, 0, 1e-3);
    // Reaching the start backwards counts as finishing too, hence the second call.
    EXPECT_EQ(finished, 2);
    // Game time scale does not slow UI tweens (they run on unscaled time).
    Time::setTimeScale(0);
    t->playForward();
    t->resetToBeginning();
    s.frames.step(51);
    EXPECT_NEAR(o->transform().localPosition().x, 100, 1e-3);
    // The time scale is global, so it is put back for the tests that follow.
    Time::setTimeScale(1);
}

TEST(Tweens, ScaleRotationAlphaColourAndSize) {
    UIScene s;
    s.frames.setFrameSeconds(kFrame);
    UISprite* sprite = GameObject::create("Sprite", s.top())->addComponent<UISprite>();
    GameObject* o = &sprite->gameObject();
    TweenScale::begin(o, 0.5f, Vec3(2, 2, 1));
    TweenRotation::begin(o, 0.5f, Vec3(0, 0, 90));
    TweenAlpha::begin(o, 0.5f, 0.0f);
    TweenSize::begin(o, 0.5f, Vec2(300, 40));
    // 13 frames are 0.26 s of 0.5 s, just past the middle, which the tolerance of 0.05 allows for.
    s.frames.step(13);
    EXPECT_NEAR(o->transform().localScale().x, 1.5f, 0.05f);
    EXPECT_NEAR(sprite->alpha(), 0.5f, 0.05f);
    s.frames.step(20);
    EXPECT_NEAR(o->transform().localScale().x, 2, 1e-4);
    EXPECT_NEAR(o->transform().localAngleZ(), 90, 1e-2);
    EXPECT_NEAR(sprite->alpha(), 0, 1e-4);
    EXPECT_EQ(sprite->size(), Vec2(300, 40));
    TweenColor* c = TweenColor::begin(o, 0.2f, Color::bytes(255, 0, 0, 255));
    // Set before the first frame, so it shapes the whole run: after 5 frames, 0.1 s of 0.2 s, f is
    // 0.5 and f * f is 0.25.
    c->easing = [](float f) { return f * f; };
    s.frames.step(5);
    EXPECT_NEAR(sprite->color.g, 1 - 0.25f, 0.03f); // eased: a quarter of the way at half time
    s.frames.step(10);
    EXPECT_EQ(sprite->color, Color::bytes(255, 0, 0, 255));
}

TEST(Tweens, GroupsPlayTogetherFromTheBeginning) {
    UIScene s;
    s.frames.setFrameSeconds(kFrame);
    GameObject* panel = GameObject::create("Panel", s.top());
    GameObject* child = GameObject::create("Child", &panel->transform());
    auto* show = panel->addComponent<TweenScale>();
    show->from = Vec3(0);
    show->to = Vec3(1);
    show->duration = 0.4f;
    auto* slide = child->addComponent<TweenPosition>();
    slide->to = Vec3(0, 100, 0);
    slide->duration = 0.2f;
    slide->delay = 0.3f;
    auto* other = child->addComponent<TweenAlpha>();
    other->tweenGroup = 1;
    other->duration = 5;
    // Starts disabled, so that finding it still disabled later shows that playTweens passed over
    // its group.
    other->setEnabled(false);
    float longest = playTweens(panel, true, 0.0f);
    // The longest delay plus duration among the tweens started: the child's 0.3 + 0.2 beats the
    // panel's 0.4, and the 5 s of the other group do not count.
    EXPECT_FLOAT_EQ(longest, 0.5f);
    EXPECT_FALSE(other->enabled());
    // The start value is applied at once, before any frame is stepped.
    EXPECT_EQ(panel->transform().localScale(), Vec3(0));
    // 26 frames are 0.52 s, just past the 0.5 s that the longest tween takes.
    s.frames.step(26);
    EXPECT_EQ(panel->transform().localScale(), Vec3(1));
    EXPECT_NEAR(child->transform().localPosition().y, 100, 1e-3);
    // Backwards: everything returns to its start.
    playTweens(panel, false, 0.0f);
    s.frames.step(26);
    EXPECT_EQ(panel->transform().localScale(), Vec3(0));
    EXPECT_NEAR(child->transform().localPosition().y, 0, 1e-3);
}
