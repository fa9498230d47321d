#include "app/AppScript.h"

#include <gtest/gtest.h>

// What a script may say to the game's controller, and the message for what it may not.
TEST(AppScript, PadStepsNameAControllerButtonAndHowLongItIsHeld) {
    const struct {
        const char* line;
        bool ok;
    } cases[] = {
        {"pad A", true},         {"pad RT 30", true},   {"pad Start 1", true}, {"pad Q", false},
        {"pad A 0", false},      {"pad A many", false}, {"pad", false},        {"pad A 3 more", false},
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
