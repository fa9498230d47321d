/*
 * Drives the level list by wheel, drag, keyboard and scroll bar, and checks where its content ends
 * up. The set-up opens the list in a 1280 x 720 picture and keeps pointers to the panel and its
 * scroll view. The tests then send input through the drivers, let simulated time pass so that the
 * motion settles, and measure either the content's offset or the visible share of a card.
 */
#include "MenuFixture.h"

#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/Widget.h"
#include "ui/LevelCard.h"
#include "ui/ScreenStack.h"
#include "ui/UISelectLevel.h"

using wdtest::MenuFixture;

namespace {

// The level list open on a window the size of a small laptop's, driven by the mouse.
class LevelListScrollTest : public MenuFixture {
protected:
    static constexpr const char* kView = "MenuUI/Screens/UISelectLevel/Panel/Levels";

    void SetUp() override {
        // Replaces the fixture's 320 x 180 picture before any scene is opened. At this size one
        // screen pixel is one UI unit, so drag distances can be compared directly with content
        // offsets.
        ASSERT_TRUE(renderer->createOffscreen(1280, 720));
        open(scenes::kMenu);
        ScreenStack::gInstance()->open(std::make_unique<LevelListScreen>());
        frames->advanceSeconds(0.5);
        list = ScreenStack::gInstance()->panelAs<UISelectLevel>(LevelListScreen::kPanel);
        ASSERT_GE(list->cards.size(), 6u) << "enough levels to need scrolling";
        view = list->scrollView.get();
    }
    // Grows as the list moves towards its last level, so scrolling down gives a larger value.
    float contentY() const { return view->content()->transform().localPosition().y; }
    // How much of a card shows inside the view, 0 to 1.
    float shownPart(const LevelCard& card) const {
        const wd::Widget* v = view->getComponent<wd::Widget>();
        const wd::Widget* c = card.getComponent<wd::Widget>();
        const float vTop = v->uiCenter().y + v->height() / 2, vBottom = vTop - v->height();
        const float cTop = c->uiCenter().y + c->height() / 2, cBottom = cTop - c->height();
        // The overlap of the two vertical spans, divided by the card's height. A card 100 high
        // with 30 above the view's top edge gives 70 / 100 = 0.7; a card wholly outside has a
        // negative overlap, which is raised to 0. Sideways position is not considered.
        return std::max(0.0f, std::min(vTop, cTop) - std::max(vBottom, cBottom)) / c->height();
    }
    void wheel(float notches, int times) {
        const auto at = driver->screenPointOf(kView);
        ASSERT_TRUE(at);
        // The pointer is placed over the list first, so that the wheel acts on it. Each notch then
        // gets a frame of its own; negative notches move towards the last level.
        input->moveMouse(*at);
        for (int i = 0; i < times; ++i) {
            input->scroll(notches);
            frames->step(1);
        }
    }

    UISelectLevel* list = nullptr;
    wd::ScrollView* view = nullptr;
};

} // namespace

TEST_F(LevelListScrollTest, TheWheelScrollsTheListToItsLastLevelAndItStaysThere) {
    const float start = contentY();
    wheel(-1, 10);
    frames->advanceSeconds(0.5);
    EXPECT_GT(contentY() - start, 500) << "ten notches move the list by more than three cards";
    wheel(-1, 40);
    frames->advanceSeconds(1);
    EXPECT_FLOAT_EQ(shownPart(*list->cards.back()), 1) << "the last level in full view";
    EXPECT_EQ(shownPart(*list->cards.front()), 0);
    const float atEnd = contentY();
    wheel(-1, 5);
    frames->advanceSeconds(0.5);
    EXPECT_NEAR(contentY(), atEnd, 0.5f) << "no further than the end";
    // 60 notches up outnumber the 55 sent down so far, so the list also runs against its upper end
    // and must stop there.
    wheel(1, 60);
    frames->advanceSeconds(0.5);
    EXPECT_NEAR(contentY(), start, 0.5f) << "and back up to the first";
}

TEST_F(LevelListScrollTest, ADragMovesTheListWithTheFingerAndAFlickGlidesOn) {
    const float start = contentY();
    // A slow drag: the list follows the pointer (screen pixels are UI units at 1280 x 720).
    ASSERT_TRUE(driver->drag(kView, {0, 350}, 30, false));
    EXPECT_NEAR(contentY() - start, 350, 20);
    driver->release();
    frames->advanceSeconds(1);
    const float afterSlow = contentY();

    // A flick: released while moving, it glides on and comes to rest.
    ASSERT_TRUE(driver->drag(kView, {0, 200}, 4));
    const float released = contentY();
    frames->advanceSeconds(0.3);
    EXPECT_GT(contentY(), released + 50) << "it glides on after the release";
    // Two more seconds let the glide die out; the half second after that shows that the position
    // no longer changes.
    frames->advanceSeconds(2);
    const float rest = contentY();
    frames->advanceSeconds(0.5);
    EXPECT_NEAR(contentY(), rest, 0.5f) << "and comes to rest";
    EXPECT_GT(rest, afterSlow);
}

TEST_F(LevelListScrollTest, TheKeysStillBringTheFocusedLevelIntoView) {
    wheel(-1, 60);
    frames->advanceSeconds(0.5);
    ASSERT_EQ(shownPart(*list->cards.front()), 0) << "the focused first level scrolled away";
    // Focus is still on the first card, now out of view. The extra wait would reveal a list that
    // keeps pulling back to the focused card even when no key is pressed.
    frames->advanceSeconds(0.5);
    EXPECT_EQ(shownPart(*list->cards.front()), 0) << "the mouse's scrolling is not undone";
    // Down moves the focus from the first card to the second, and that change is what brings the
    // list back.
    driver->tapKey(wd::Key::Down);
    frames->step(2);
    ASSERT_EQ(wd::KeyboardNavigation::focused(), list->cards[1]->button.get());
    EXPECT_FLOAT_EQ(shownPart(*list->cards[1]), 1) << "the level the keys went to shows";
}

TEST_F(LevelListScrollTest, TheScrollBarFollowsTheListAndADragOnItReachesTheLastLevel) {
    wd::ScrollBar* bar = list->scrollBar.get();
    ASSERT_NE(bar, nullptr);
    // One frame more, so the bar has been updated from the list before its thumb is read.
    frames->step(1);
    ASSERT_TRUE(bar->thumb->gameObject().activeInHierarchy()) << "more levels than fit: the bar shows";
    const float atTop = bar->thumb->transform().localPosition().y;
    wheel(-1, 3);
    frames->step(1);
    EXPECT_LT(bar->thumb->transform().localPosition().y, atTop) << "the thumb goes down as the list does";
    // The thumb moves the opposite way to the content: pulling it down, a negative y, takes the
    // list towards its end.
    ASSERT_TRUE(driver->drag("MenuUI/Screens/UISelectLevel/Panel/ScrollBar/Thumb", {0, -600}, 10));
    frames->advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(shownPart(*list->cards.back()), 1) << "the last level in full view";
}
