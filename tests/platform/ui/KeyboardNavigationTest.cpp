/*
 * Plays key and controller input into a UI scene and checks which button holds the focus and when
 * it clicks. Input takes effect as frames are stepped, so the tests step between a press, its
 * release and the check. The focus is shared static state of KeyboardNavigation, and each test
 * builds on where its earlier steps left it. Click counters tell a press that was completed from
 * one that was dropped.
 */
#include "UIScene.h"

#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/Widget.h"

using namespace wd;

namespace {

// Makes a button that counts its clicks through the pointer, so the counter must outlive the last
// click. Positions are relative to the parent with y upwards: the row at y 100 lies above the one
// at 0.
Button* at(Transform* parent, const std::string& name, Vec2 position, int* clicks) {
    Button* b = UIBuilder::button(parent, name, name, Vec2(160, 50));
    b->transform().setLocalPosition(Vec3(position, 0));
    b->clicked.add([clicks] { ++*clicks; });
    return b;
}

} // namespace

TEST(KeyboardNavigation, ArrowsWalkTheButtonsAndReturnPressesTheFocusedOne) {
    UIScene s;
    int play = 0, shop = 0, stats = 0, quit = 0;
    //   Play   Shop
    //   Stats
    //        Quit
    Button* bPlay = at(s.top(), "Play", {-100, 100}, &play);
    Button* bShop = at(s.top(), "Shop", {100, 100}, &shop);
    Button* bStats = at(s.top(), "Stats", {-100, 0}, &stats);
    Button* bQuit = at(s.top(), "Quit", {30, -100}, &quit);
    s.frames.step(1);
    s.driver.tapKey(Key::Return);
    EXPECT_EQ(play + shop + stats + quit, 0) << "nothing focused: Return does nothing";
    s.driver.tapKey(Key::Down);
    EXPECT_EQ(KeyboardNavigation::focused(), bPlay) << "the first key focuses the first button in reading order";
    s.driver.tapKey(Key::Right);
    EXPECT_EQ(KeyboardNavigation::focused(), bShop);
    s.driver.tapKey(Key::Right);
    EXPECT_EQ(KeyboardNavigation::focused(), bShop) << "nothing further right";
    s.driver.tapKey(Key::Left);
    s.driver.tapKey(Key::Down);
    EXPECT_EQ(KeyboardNavigation::focused(), bStats) << "straight below wins over the nearer diagonal";
    // From Stats, Quit lies 130 to the right and only 100 down, so Down also reaches a button
    // further aside than below.
    s.driver.tapKey(Key::Down);
    EXPECT_EQ(KeyboardNavigation::focused(), bQuit);
    // Reading order is Play, Shop, Stats, Quit; Quit is last, so the next is Play.
    s.driver.tapKey(Key::Tab);
    EXPECT_EQ(KeyboardNavigation::focused(), bPlay) << "Tab wraps round in reading order";
    EXPECT_TRUE(bPlay->focused());
    EXPECT_FALSE(bQuit->focused());
    s.driver.tapKey(Key::Return);
    EXPECT_EQ(play, 1);

    // A shown scope takes the keys; the focus on a button outside it is dropped.
    GameObject* box = GameObject::create("Box", s.top());
    box->addComponent<NavigationScope>();
    int ok = 0;
    Button* bOk = at(&box->transform(), "Ok", {0, 0}, &ok);
    bOk->getComponent<Widget>()->depth = 50;
    // Play still had the focus when the scope appeared. Return must not click it, so its count
    // stays at 1.
    s.driver.tapKey(Key::Return);
    EXPECT_EQ(play, 1);
    EXPECT_EQ(KeyboardNavigation::focused(), nullptr);
    s.driver.tapKey(Key::Up);
    EXPECT_EQ(KeyboardNavigation::focused(), bOk);
    // Stats, at (-100, 0), is straight to the left of Ok and would be reached if the scope did not
    // confine the focus.
    s.driver.tapKey(Key::Left);
    EXPECT_EQ(KeyboardNavigation::focused(), bOk) << "the buttons below the scope are out of reach";
    // With the scope hidden the other buttons are in reach again, and the next key starts afresh
    // at the first of them.
    box->setActive(false);
    s.driver.tapKey(Key::Down);
    EXPECT_EQ(KeyboardNavigation::focused(), bPlay);
    bPlay->gameObject().setActive(false);
    s.frames.step(1);
    EXPECT_EQ(KeyboardNavigation::focused(), nullptr) << "a hidden button loses the focus";
}

TEST(KeyboardNavigation, AControllerWalksTheButtonsAndAHoldsTheFocusedOneDownUntilLetGo) {
    UIScene s;
    int play = 0, shop = 0;
    Button* bPlay = at(s.top(), "Play", {-100, 100}, &play);
    Button* bShop = at(s.top(), "Shop", {100, 100}, &shop);
    int pressedEvents = 0;
    bPlay->pressed.add([&] { ++pressedEvents; });
    s.frames.step(1);
    // Press and release get a frame each, so both are seen as separate events.
    auto tapPad = [&](PadButton b) {
        s.input.pressPad(b);
        s.frames.step(1);
        s.input.releasePad(b);
        s.frames.step(1);
    };
    tapPad(PadButton::DpadDown);
    EXPECT_EQ(KeyboardNavigation::focused(), bPlay);
    s.input.movePadAxis(PadAxis::LeftX, 0.8f);
    s.frames.step(1);
    EXPECT_EQ(KeyboardNavigation::focused(), bShop) << "the stick moves the focus as the d-pad does";
    s.input.movePadAxis(PadAxis::LeftX, -0.8f);
    s.frames.step(1);
    // Centred again, so that the stick is not still pushed left during the checks of A below.
    s.input.movePadAxis(PadAxis::LeftX, 0.0f);
    s.frames.step(1);
    EXPECT_EQ(KeyboardNavigation::focused(), bPlay);

    s.input.pressPad(PadButton::A);
    // Three frames of holding must give one pressed event, not one a frame.
    s.frames.step(3);
    EXPECT_TRUE(bPlay->isPressed()) << "held down, with the pressed look, while A is";
    EXPECT_EQ(pressedEvents, 1);
    EXPECT_EQ(play, 0) << "the click comes when A does";
    EXPECT_FALSE(Input::getPadButton(PadButton::A)) << "the button took the press: nothing else sees A";
    s.input.releasePad(PadButton::A);
    s.frames.step(1);
    EXPECT_FALSE(bPlay->isPressed());
    EXPECT_EQ(play, 1);
    // The release is taken by the button as well, in the very frame it happens.
    EXPECT_FALSE(Input::getPadButtonUp(PadButton::A));

    // Moving away while A is held takes the press back.
    s.input.pressPad(PadButton::A);
    s.frames.step(1);
    s.input.pressPad(PadButton::DpadRight);
    s.frames.step(1);
    s.input.releasePad(PadButton::A);
    s.input.releasePad(PadButton::DpadRight);
    s.frames.step(1);
    // The 1 is Play's earlier click: letting go of A clicked neither the button left behind nor
    // the one moved to.
    EXPECT_EQ(play + shop, 1);
    EXPECT_FALSE(bPlay->isPressed());

    // Return holds and clicks the same way.
    s.input.pressKey(Key::Return);
    s.frames.step(2);
    // The d-pad press above left the focus on Shop, so that is the button Return holds.
    EXPECT_TRUE(bShop->isPressed());
    EXPECT_EQ(shop, 0);
    s.input.releaseKey(Key::Return);
    s.frames.step(1);
    EXPECT_EQ(shop, 1);
}

TEST(KeyboardNavigation, AHeldDirectionStepsOnAfterAPause) {
    UIScene s;
    int clicks = 0;
    std::vector<Button*> column;
    // Six rows from y 250 down to -250. The focus gets no further than the fourth, so it never
    // stops merely for want of a next row.
    for (int i = 0; i < 6; ++i) column.push_back(at(s.top(), "Row" + std::to_string(i), {0, 250 - 100.0f * float(i)}, &clicks));
    s.frames.step(1);
    KeyboardNavigation::focus(column[0]);
    const struct {
        bool pad;
        const char* how;
    } ways[] = {{true, "the d-pad"}, {false, "the Down key"}};
    for (const auto& w : ways) {
        KeyboardNavigation::focus(column[0]);
        if (w.pad) s.input.pressPad(PadButton::DpadDown);
        else s.input.pressKey(Key::Down);
        s.frames.step(1);
        EXPECT_EQ(KeyboardNavigation::focused(), column[1]) << w.how << ": one step at once";
        // With the first frame this stays short of the 0.4 s at which the repeat begins.
        s.frames.advanceSeconds(0.35);
        EXPECT_EQ(KeyboardNavigation::focused(), column[1]) << w.how << ": then a pause";
        // Brings the hold to a little over 0.55 s: past the steps at 0.4 and 0.52, and short of
        // another 0.12 s later at 0.64. Two steps lead from row 1 to row 3.
        s.frames.advanceSeconds(0.2); // steps at 0.4 s and 0.52 s of holding
        EXPECT_EQ(KeyboardNavigation::focused(), column[3]) << w.how;
        if (w.pad) s.input.releasePad(PadButton::DpadDown);
        else s.input.releaseKey(Key::Down);
        // Longer than the 0.4 s pause, so a direction still taken as held would show as a step.
        s.frames.advanceSeconds(0.5);
        EXPECT_EQ(KeyboardNavigation::focused(), column[3]) << w.how << ": let go, it stops";
    }
}
