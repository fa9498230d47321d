#include "app/AppOptions.h"
#include "app/AppScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/Widget.h"
#include "platform/ui/UIScene.h"

#include <gtest/gtest.h>

// What a script may say to the game's controller, and the message for what it may not.
TEST(AppScript, PadStepsNameAControllerButtonAndHowLongItIsHeld) {
    const struct {
        const char* line;
        bool ok;
    } cases[] = {
        {"pad A", true},    {"pad RT 30", true},   {"pad Start 1", true}, {"pad Q", false},
        {"pad A 0", false}, {"pad A many", false}, {"pad", false},        {"pad A 3 more", false},
    };
    for (const auto& c : cases) {
        std::string error;
        const bool parsed = AppScript::parse(std::string(c.line) + "\n", &error).has_value();
        EXPECT_EQ(parsed, c.ok) << c.line << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find("script line 1: pad needs a controller button"), std::string::npos) << error;
        }
    }
}

// "click NAME" presses the button of that name on screen, not a hidden one made before it.
TEST(AppScript, ClickTakesTheButtonOnScreen) {
    UIScene s;
    wd::GameObject* closed = wd::GameObject::create("ClosedPanel", s.top());
    wd::Button* hidden = wd::UIBuilder::button(&closed->transform(), "Shop", "", wd::Vec2(100, 60));
    closed->setActive(false);
    wd::Button* shown = wd::UIBuilder::button(s.top(), "Shop", "", wd::Vec2(100, 60));
    int hiddenClicks = 0, shownClicks = 0;
    hidden->clicked.add([&] { ++hiddenClicks; });
    shown->clicked.add([&] { ++shownClicks; });
    std::string error;
    auto script = AppScript::parse("click Shop\n", &error);
    ASSERT_TRUE(script) << error;
    // The press goes in after one frame and comes up after the next.
    for (int frame = 0; frame < 4; ++frame) {
        s.frames.step();
        ASSERT_TRUE(script->afterFrame(s.input, s.renderer)) << script->error();
    }
    EXPECT_TRUE(script->finished());
    EXPECT_EQ(shownClicks, 1);
    EXPECT_EQ(hiddenClicks, 0);
}

// "waitfor NAME" holds the script until that widget comes on screen; "type" then fills the field
// that has the focus, spaces and all, and a widget that never comes fails with its name.
TEST(AppScript, WaitForHoldsUntilTheWidgetIsShownAndTypeFillsTheFocusedField) {
    UIScene s;
    wd::GameObject* popup = wd::GameObject::create("SearchPopup", s.top());
    wd::InputField* field = wd::UIBuilder::inputField(&popup->transform(), "SearchField", "Name", 300);
    popup->setActive(false);
    std::string error;
    auto script = AppScript::parse("waitfor SearchField\ntype  Saw Alley 2\nwait 1\n", &error);
    ASSERT_TRUE(script) << error;
    for (int frame = 0; frame < 10; ++frame) {
        s.frames.step();
        ASSERT_TRUE(script->afterFrame(s.input, s.renderer)) << script->error();
    }
    EXPECT_FALSE(script->finished());
    popup->setActive(true);
    field->select();
    for (int frame = 0; frame < 5 && !script->finished(); ++frame) {
        s.frames.step();
        ASSERT_TRUE(script->afterFrame(s.input, s.renderer)) << script->error();
    }
    s.frames.step();
    EXPECT_TRUE(script->finished());
    EXPECT_EQ(field->value(), "Saw Alley 2");

    auto never = AppScript::parse("waitfor NoSuchPanel\n", &error);
    ASSERT_TRUE(never) << error;
    bool ok = true;
    for (int frame = 0; frame < 700 && ok; ++frame) {
        s.frames.step();
        ok = never->afterFrame(s.input, s.renderer);
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(never->error().find("script line 1: no widget NoSuchPanel came on screen"), std::string::npos) << never->error();
    EXPECT_FALSE(AppScript::parse("type\n", &error));
}

// --help names every step a script may take.
TEST(AppScript, TheHelpNamesEveryStep) {
    for (const std::string step :
         {"wait 1", "scene menu", "waitfor Play", "key Space", "type Bob", "pad A", "click Play", "shot out.png", "quit"}) {
        std::string error;
        ASSERT_TRUE(AppScript::parse(step + "\n", &error)) << error;
        const std::string verb = step.substr(0, step.find(' '));
        EXPECT_NE(AppOptions::usage().find(" " + verb + (verb == "quit" ? "" : " ")), std::string::npos) << verb;
    }
}
