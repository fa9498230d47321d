#include "UIScene.h"

#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"

using namespace wd;

TEST(Button, ClickPressAndReleaseByName) {
    UIScene s;
    Button* b = UIBuilder::button(s.top(), "Play", "PLAY", Vec2(200, 60));
    b->transform().setLocalPosition(Vec3(100, -50, 0));
    int clicks = 0, presses = 0, releases = 0;
    b->clicked.add([&] { ++clicks; });
    b->pressed.add([&] { ++presses; });
    b->released.add([&] { ++releases; });
    ASSERT_TRUE(s.driver.click("Play"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    // A press that leaves the button before coming up is no click.
    ASSERT_TRUE(s.driver.drag("Play", Vec2(0, 200), 4));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(releases, 2);
    // Down and up within one frame still clicks.
    auto p = s.driver.screenPointOf("Play");
    s.input.moveMouse(*p);
    s.input.pressMouse(0);
    s.input.releaseMouse(0);
    s.frames.step();
    EXPECT_EQ(clicks, 2);
    // Not interactable: nothing.
    b->setInteractable(false);
    s.driver.click("Play");
    EXPECT_EQ(clicks, 2);
    // Hidden: not found.
    b->gameObject().setActive(false);
    EXPECT_FALSE(s.driver.click("Play"));
    EXPECT_FALSE(s.driver.click("Nothing"));
}

TEST(Button, DepthDecidesWhoGetsTheTouch) {
    UIScene s;
    Button* back = UIBuilder::button(s.top(), "Back", "", Vec2(300, 300));
    Button* front = UIBuilder::button(s.top(), "Front", "", Vec2(100, 100));
    int backClicks = 0, frontClicks = 0;
    back->clicked.add([&] { ++backClicks; });
    front->clicked.add([&] { ++frontClicks; });
    back->getComponent<Widget>()->depth = 5;
    front->getComponent<Widget>()->depth = 1;
    s.driver.click("Front");
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 0);
    front->getComponent<Widget>()->depth = 9;
    s.driver.click("Front");
    EXPECT_EQ(frontClicks, 1);
    // A widget that stops catching touches lets them through.
    front->getComponent<Widget>()->raycastTarget = false;
    s.driver.click("Front");
    EXPECT_EQ(backClicks, 2);
}

TEST(Button, PressFeedbackShowsWhileHeld) {
    UIScene s;
    Button* b = UIBuilder::button(s.top(), "Play", "PLAY", Vec2(200, 60));
    Widget* w = b->getComponent<Widget>();
    s.driver.press("Play");
    s.frames.step(10);
    EXPECT_LT(w->stateScale.x, 1.0f);
    EXPECT_LT(w->stateTint.r, 1.0f);
    s.driver.release();
    s.frames.step(10);
    EXPECT_FLOAT_EQ(w->stateScale.x, 1.0f);
}

TEST(Button, ALongLabelShrinksToStayInsideItsButtonAndGrowsBackWhenShort) {
    UIScene s;
    Button* b = UIBuilder::button(s.top(), "Quit", "Quit", Vec2(140, 48));
    Label* label = b->gameObject().findChild("Label")->getComponent<Label>();
    const float shortWidth = label->width();
    const float height = label->height();
    EXPECT_LT(shortWidth, 124.0f);
    const struct {
        const char* text;
        bool fits;
    } cases[] = {
        {"Leaderboards", true},                              // shrunk to fit
        {"Start again (Select) and much, much more", false}, // not below 60 % of its size: it may spill
    };
    for (const auto& c : cases) {
        label->setText(c.text);
        EXPECT_EQ(label->width() <= 124.0f, c.fits) << c.text << ": " << label->width();
        EXPECT_LT(label->height(), height) << c.text << ": a smaller size";
        EXPECT_GT(label->height(), height * 0.5f) << c.text << ": not below 60 %";
    }
    label->setText("Quit");
    EXPECT_FLOAT_EQ(label->width(), shortWidth) << "a short text takes its own size again";
    EXPECT_FLOAT_EQ(label->height(), height);
}

TEST(Toggle, ClicksFlipAndGroupsActAsRadioButtons) {
    UIScene s;
    Toggle* a = UIBuilder::toggle(s.top(), "A", "Alpha");
    Toggle* b = UIBuilder::toggle(s.top(), "B", "Beta");
    b->transform().setLocalPosition(Vec3(0, -80, 0));
    std::vector<bool> changes;
    a->onChange.add([&](bool v) { changes.push_back(v); });
    s.driver.click("A");
    s.driver.click("A");
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    a->group = b->group = 1;
    s.driver.click("A");
    s.driver.click("B");
    EXPECT_FALSE(a->value());
    EXPECT_TRUE(b->value());
    s.driver.click("B"); // the one that is on stays on
    EXPECT_TRUE(b->value());
    EXPECT_TRUE(GameObject::find("UIRoot/B/Box/Checkmark")->activeSelf());
    EXPECT_FALSE(GameObject::find("UIRoot/A/Box/Checkmark")->activeSelf());
}

TEST(InputField, TypingBackspaceLimitAndSubmit) {
    UIScene s;
    InputField* in = UIBuilder::inputField(s.top(), "Name", "Your name", 300);
    in->characterLimit = 8;
    std::string submitted;
    in->onSubmit.add([&](const std::string& v) { submitted = v; });
    Label* label = GameObject::find("UIRoot/Name/Label")->getComponent<Label>();
    EXPECT_EQ(label->text(), "Your name");
    ASSERT_TRUE(s.driver.type("Name", "Dolly"));
    EXPECT_TRUE(in->isSelected());
    EXPECT_TRUE(s.input.textInputActive());
    EXPECT_EQ(in->value(), "Dolly");
    s.driver.tapKey(Key::Backspace);
    EXPECT_EQ(in->value(), "Doll");
    s.input.typeText("é [FF0000]xyz\n");
    s.frames.step();
    EXPECT_EQ(in->value(), "Dollé [F"); // eight characters, tags shown as typed
    EXPECT_EQ(utf8Length(in->value()), 8u);
    s.driver.tapKey(Key::Return);
    EXPECT_EQ(submitted, "Dollé [F");
    EXPECT_FALSE(in->isSelected());
    EXPECT_FALSE(s.input.textInputActive());
    // Not selected: typing goes nowhere.
    s.input.typeText("zzz");
    s.frames.step();
    EXPECT_EQ(in->value(), "Dollé [F");
}

TEST(Slider, PressAndDragSetTheValue) {
    UIScene s;
    Slider* slider = UIBuilder::slider(s.top(), "Volume", 400);
    std::vector<float> values;
    slider->onChange.add([&](float v) { values.push_back(v); });
    s.driver.click("Volume");
    EXPECT_NEAR(slider->value(), 0.5f, 0.01f);
    s.driver.drag("Volume", Vec2(100, 0), 5);
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
    s.driver.drag("Volume", Vec2(-1000, 0), 5);
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_NEAR(GameObject::find("UIRoot/Volume/Thumb")->transform().localPosition().x, -200, 0.01);
    EXPECT_FLOAT_EQ(GameObject::find("UIRoot/Volume/Foreground")->getComponent<UISprite>()->fillAmount(), 0.0f);
    slider->numberOfSteps = 5;
    slider->setValue(0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_FALSE(values.empty());
}

namespace {
ScrollView* makeList(UIScene& s, int rows, std::vector<Button*>* buttons = nullptr) {
    ScrollView* sv = UIBuilder::scrollView(s.top(), "List", Vec2(300, 200));
    GameObject* content = sv->content();
    content->transform().setLocalPosition(Vec3(0, 78, 0)); // the first row's top at the view's top
    auto* grid = content->addComponent<Grid>();
    grid->cellHeight = 50;
    grid->maxPerLine = 1;
    for (int i = 0; i < rows; ++i) {
        Button* b =
            UIBuilder::button(&content->transform(), "Row" + std::to_string(i), "Row " + std::to_string(i), Vec2(280, 44), false);
        if (buttons) buttons->push_back(b);
    }
    grid->reposition();
    return sv;
}
} // namespace

TEST(ScrollView, DragMovesTheContentGlidesAndResets) {
    UIScene s;
    std::vector<Button*> rows;
    ScrollView* sv = makeList(s, 10, &rows);
    int clicks = 0;
    for (Button* b : rows) b->clicked.add([&] { ++clicks; });
    GameObject* content = sv->content();
    float start = content->transform().localPosition().y;
    // Drag up by 150 pixels, pressing on a row: the list scrolls and the row is not clicked.
    s.driver.drag("Row1", Vec2(0, 150), 10);
    float afterDrag = content->transform().localPosition().y;
    EXPECT_GT(afterDrag - start, 140); // the finger's way, and a little glide in the release frame
    EXPECT_LT(afterDrag - start, 185);
    EXPECT_EQ(clicks, 0);
    s.frames.step(5);
    EXPECT_GT(content->transform().localPosition().y, afterDrag); // still gliding
    s.frames.step(200);
    EXPECT_NEAR(sv->velocity().y, 0, 1e-3);
    // Past the top: the spring brings it back within bounds.
    sv->resetPosition();
    EXPECT_NEAR(content->transform().localPosition().y, start, 0.5);
    s.driver.drag("Row1", Vec2(0, -120), 6);
    s.frames.step(120);
    EXPECT_NEAR(content->transform().localPosition().y, start, 1.0);
    // Rows outside the view are clipped away from touches.
    EXPECT_FALSE(s.ui.hitTest(*s.driver.screenPointOf("Row8")));
    // A plain tap on a row still clicks it.
    s.driver.click("Row0");
    EXPECT_EQ(clicks, 1);
    // The wheel scrolls too.
    s.input.moveMouse(*s.driver.screenPointOf("List"));
    s.input.scroll(-2);
    s.frames.step();
    EXPECT_GT(content->transform().localPosition().y, start + 100);
}

TEST(ScrollBar, TheThumbShowsThePartInViewAndDraggingOrPressingTheBarScrolls) {
    UIScene s;
    ScrollView* sv = makeList(s, 10); // 500 units of rows in a view of 200
    ScrollBar* bar = UIBuilder::scrollBar(s.top(), "Bar", sv, 200);
    bar->transform().setLocalPosition(Vec3(170, 0, 0));
    UISprite* thumb = bar->thumb.get();
    s.frames.step();
    EXPECT_NEAR(sv->shownFraction().y, 0.4f, 0.01f);
    EXPECT_NEAR(thumb->height(), 80, 1) << "as long as the part in view";
    EXPECT_NEAR(thumb->transform().localPosition().y, 60, 0.5) << "at the top of the track";

    // The thumb follows the content; and the content follows the thumb.
    sv->setScrollAmount(Vec2(0, 1));
    s.frames.step();
    EXPECT_NEAR(thumb->transform().localPosition().y, -60, 0.5) << "at the bottom";
    EXPECT_NEAR(sv->scrollAmount().y, 1, 1e-3);
    ASSERT_TRUE(s.driver.drag("UIRoot/Bar/Thumb", Vec2(0, 60), 6));
    s.frames.step();
    EXPECT_NEAR(sv->scrollAmount().y, 0.5f, 0.02f) << "half its travel up: half way";
    // A press on the track away from the thumb jumps there.
    const Vec2 top = *s.driver.screenPointOf("Bar") + Vec2(0, 95);
    s.input.moveMouse(top);
    s.input.pressMouse(0);
    s.frames.step();
    s.input.releaseMouse(0);
    s.frames.step();
    EXPECT_NEAR(sv->scrollAmount().y, 0, 1e-3);

    // A list that fits shows no bar, and the bar takes no touches.
    ScrollView* shortList = makeList(s, 3);
    ScrollBar* idle = UIBuilder::scrollBar(s.top(), "IdleBar", shortList, 200);
    s.frames.step();
    EXPECT_FLOAT_EQ(shortList->shownFraction().y, 1);
    EXPECT_FALSE(idle->thumb->gameObject().activeSelf());
    EXPECT_FALSE(idle->getComponent<UISprite>()->raycastTarget);
}

TEST(Grid, RepositionSkipsHiddenItems) {
    UIScene s;
    GameObject* g = GameObject::create("Grid", s.top());
    auto* grid = g->addComponent<Grid>();
    grid->cellWidth = 100;
    grid->cellHeight = 50;
    grid->maxPerLine = 2;
    std::vector<GameObject*> items;
    for (int i = 0; i < 5; ++i) items.push_back(GameObject::create("Item" + std::to_string(i), &g->transform()));
    items[1]->setActive(false);
    grid->reposition();
    EXPECT_EQ(items[2]->transform().localPosition(), Vec3(100, 0, 0));
    EXPECT_EQ(items[3]->transform().localPosition(), Vec3(0, -50, 0));
    EXPECT_EQ(items[4]->transform().localPosition(), Vec3(100, -50, 0));
    grid->arrangement = Grid::Arrangement::Vertical;
    grid->reposition();
    EXPECT_EQ(items[2]->transform().localPosition(), Vec3(0, -50, 0));
    EXPECT_EQ(items[3]->transform().localPosition(), Vec3(100, 0, 0));
}

TEST(UIAnchor, FollowsTheScreenEdgesAtAnySize) {
    UIScene s(1000, 500);
    GameObject* corner = GameObject::create("Corner", s.top());
    auto* a = corner->addComponent<UIAnchor>();
    a->side = UIAnchor::Side::TopRight;
    a->offset = Vec2(-20, -10);
    s.frames.step();
    // 720 units high: the 2:1 screen is 1440 units wide.
    EXPECT_NEAR(corner->transform().localPosition().x, 720 - 20, 1e-3);
    EXPECT_NEAR(corner->transform().localPosition().y, 360 - 10, 1e-3);
    s.renderer.createOffscreen(720, 720);
    s.frames.step();
    // Narrower than 1100 units at 720 high: the square screen is made 1100 units wide and high.
    EXPECT_NEAR(corner->transform().localPosition().x, 550 - 20, 1e-3);
    EXPECT_NEAR(corner->transform().localPosition().y, 550 - 10, 1e-3);
}

// 720 units high on screens of 16:9 and wider; narrower ones keep 1100 units across instead, so
// the side panels of a layout made for 16:9 keep clear of the middle ones.
TEST(UIRoot, ScreensNarrowerThanTheLayoutsWidthAreMadeTaller) {
    UIScene s;
    struct Case {
        int width, height;
        float scale, logicalWidth, logicalHeight;
    } cases[] = {
        {1280, 720, 1.0f, 1280, 720},                            // the layouts' own screen
        {1920, 1080, 1.5f, 1280, 720},                           // the same shape, larger
        {2560, 1080, 1.5f, 2560 / 1.5f, 720},                    // wider: as wide as it is
        {1280, 800, 800 / 720.0f, 1152, 720},                    // 16:10 is still wide enough
        {1024, 768, 1024 / 1100.0f, 1100, 768 * 1100 / 1024.0f}, // 4:3: taller
        {720, 1280, 720 / 1100.0f, 1100, 1280 * 1100 / 720.0f},  // portrait
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(s.root->scale(c.width, c.height), c.scale) << c.width << "x" << c.height;
        const Vec2 size = s.root->logicalSize(c.width, c.height);
        EXPECT_NEAR(size.x, c.logicalWidth, 1e-2) << c.width << "x" << c.height;
        EXPECT_NEAR(size.y, c.logicalHeight, 1e-2) << c.width << "x" << c.height;
    }
}

TEST(UIRender, PanelsAndLabelsDrawByDepthWithTheirColours) {
    UIScene s(400, 200);
    UISprite* panel = UIBuilder::panel(s.top(), "Panel", Vec2(300, 150));
    panel->setShape(ShapeStyle::rect());
    panel->color = Color::bytes(0, 0, 255);
    Label* label = UIBuilder::label(&panel->transform(), "Text", "[FF0000]MMMM[-]", 60);
    s.frames.step();
    Picture p = s.renderer.readPixels();
    // 720 units on 200 pixels: the panel is 83 × 42 pixels around the centre.
    EXPECT_GT(p.at(162, 82).b, 0.9f);
    EXPECT_LT(p.at(162, 82).r, 0.1f);
    EXPECT_LT(p.at(150, 100).b, 0.1f);
    int red = 0;
    for (int y = 80; y < 120; ++y)
        for (int x = 180; x < 220; ++x) red += p.at(x, y).r > 0.8f && p.at(x, y).b < 0.2f;
    EXPECT_GT(red, 10);
    // A child under a faded parent fades with it.
    panel->setAlpha(0);
    EXPECT_EQ(label->finalAlpha(), 0.0f);
    s.frames.step();
    EXPECT_LT(s.renderer.readPixels().at(200, 100).r, 0.05f);
}

// Nearly every label is tinted, and a tinted copy is slow without a GPU, so a tint that holds is
// baked into a copy of the text's picture: it must look as the tint drawn at copy time did.
TEST(UIRender, ATintedLabelLooksTheSameWithItsTintBakedIn) {
    UIScene s(400, 200);
    UISprite* panel = UIBuilder::panel(s.top(), "Panel", Vec2(600, 300));
    ShapeStyle hard = ShapeStyle::rect();
    hard.antialias = false; // the same pixels from triangles and from its picture
    panel->setShape(hard);
    panel->color = Color::bytes(30, 60, 90);
    Label* label = UIBuilder::label(&panel->transform(), "Text", "[FF8000]Hot[-] and cold", 80);
    label->color = Color(0.6f, 0.8f, 0.9f, 0.7f);
    label->effect = TextEffect::Shadow;
    std::vector<DrawList::Batch> first, later;
    s.renderer.drawList().setRecorder(&first);
    s.frames.step();
    Picture tinted = s.renderer.readPixels();
    s.renderer.drawList().setRecorder(&later);
    s.frames.step();
    Picture baked = s.renderer.readPixels();
    s.renderer.drawList().setRecorder(nullptr);
    float most = 0;
    for (int y = 0; y < tinted.height(); ++y)
        for (int x = 0; x < tinted.width(); ++x) {
            Color a = tinted.at(x, y), b = baked.at(x, y);
            most = std::max({most, std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
        }
    EXPECT_LE(most, 2.0f / 255);
    auto textColour = [](const std::vector<DrawList::Batch>& batches) {
        for (const auto& b : batches)
            if (b.texture) return b.vertices.front().color;
        return SDL_Color{0, 0, 0, 0};
    };
    EXPECT_NE(textColour(first).r, 255) << "tinted as it is copied on its first frame";
    const SDL_Color plain = textColour(later);
    EXPECT_EQ(int(plain.r) + plain.g + plain.b + plain.a, 4 * 255) << "then copied plain from the baked picture";
}

// A hidden panel's button of the same name does not stand in front of the one on screen, whichever
// was made first; a name with only hidden objects is not on screen at all.
TEST(Button, ByNameTheOneOnScreenIsMeant) {
    UIScene s;
    GameObject* hiddenPanel = GameObject::create("Panel", s.top());
    Button* hidden = UIBuilder::button(&hiddenPanel->transform(), "Play", "", Vec2(100, 100));
    hiddenPanel->setActive(false);
    GameObject* shownPanel = GameObject::create("Panel", s.top());
    Button* shown = UIBuilder::button(&shownPanel->transform(), "Play", "", Vec2(100, 100));
    int hiddenClicks = 0, shownClicks = 0;
    hidden->clicked.add([&] { ++hiddenClicks; });
    shown->clicked.add([&] { ++shownClicks; });
    EXPECT_TRUE(s.driver.click("Play"));
    EXPECT_EQ(shownClicks, 1);
    EXPECT_EQ(hiddenClicks, 0);
    EXPECT_EQ(GameObject::findActive("Play"), &shown->gameObject());
    EXPECT_EQ(GameObject::find("Play"), &hidden->gameObject()) << "find keeps its order";
    shownPanel->setActive(false);
    EXPECT_FALSE(s.driver.click("Play"));
    EXPECT_EQ(GameObject::findActive("Play"), &hidden->gameObject()) << "with none active, the first";
}

// The button the keys point at wears a ring: a light band inside a dark edge, just outside it.
TEST(UIRender, TheFocusedButtonWearsARingThatGoesWithTheFocus) {
    UIScene s(1280, 720);
    Button* a = UIBuilder::button(s.top(), "A", "A", Vec2(200, 60));
    Button* b = UIBuilder::button(s.top(), "B", "B", Vec2(200, 60));
    a->transform().setLocalPosition({0, 100, 0});
    b->transform().setLocalPosition({0, -100, 0});
    const auto ringAt = [&](float y) {
        const Picture p = s.renderer.readPixels();
        // Just outside the right edge (the focused button is 6 % larger), half way up.
        const Color c = p.at(640 + 106 + 2, int(360 - y));
        return c.r > 0.9f && c.g > 0.8f && c.b < 0.6f;
    };
    s.frames.step(2);
    EXPECT_FALSE(ringAt(100));
    EXPECT_FALSE(ringAt(-100));
    KeyboardNavigation::focus(a);
    s.frames.step(2);
    EXPECT_TRUE(ringAt(100));
    EXPECT_FALSE(ringAt(-100));
    KeyboardNavigation::focus(b);
    s.frames.step(2);
    EXPECT_FALSE(ringAt(100)) << "the ring goes with the focus";
    EXPECT_TRUE(ringAt(-100));
    KeyboardNavigation::clearFocus();
    s.frames.step(2);
    EXPECT_FALSE(ringAt(-100));
}
