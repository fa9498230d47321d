/*
 * Checks the command line parser from both sides: good argument lists must give the right options,
 * and bad ones must give no options and a message. Each case hands parse a plain list of strings,
 * so no program has to be started.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

TEST(AppOptions, ParsesTheCommandLine) {
    std::string error;
    auto o = AppOptions::parse({"--data-dir", "/tmp/x", "--cloud", "https://levels.example:8443", "--window", "800x600",
                                "--screenshot", "out.png", "--frames", "30", "--demo", "physics"},
                               &error);
    // Stops the test on a refusal, as the lines below read through the result.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(*o->dataDir, "/tmp/x");
    EXPECT_EQ(o->cloud, "https://levels.example:8443");
    EXPECT_EQ(o->windowWidth, 800);
    EXPECT_EQ(o->windowHeight, 600);
    EXPECT_EQ(*o->screenshotPath, "out.png");
    EXPECT_EQ(o->frames, 30);
    EXPECT_EQ(*o->demo, "physics");

    auto defaults = AppOptions::parse({}, &error);
    ASSERT_TRUE(defaults);
    EXPECT_TRUE(defaults->cloudLocal());
    EXPECT_FALSE(defaults->demo);
    EXPECT_EQ(defaults->windowWidth, 1280);

    // --demo without a name asks for the default demo; a screenshot without --frames takes one frame.
    auto demo = AppOptions::parse({"--demo", "--screenshot", "a.png"}, &error);
    ASSERT_TRUE(demo);
    // The option is present but empty, unlike the defaults above, where it is absent.
    EXPECT_EQ(*demo->demo, "");
    EXPECT_EQ(demo->frames, 1);
    EXPECT_TRUE(AppOptions::parse({"--cloud", "off"}, &error)->cloudOff());

    // A hazard test level opens the gameplay scene.
    auto test = AppOptions::parse({"--test-level", "movers"}, &error);
    ASSERT_TRUE(test) << error;
    EXPECT_EQ(*test->testLevel, "movers");
    // No scene was given here; the test level alone sets it.
    EXPECT_EQ(*test->scene, "gameplay");
}

TEST(AppOptions, RefusesBadInputWithAMessage) {
    // Each list has one fault: a value out of range or malformed, a missing value, an option
    // refused as given, or, in the last, a test level with a scene other than gameplay.
    const std::vector<std::vector<std::string>> bad = {
        {"--window", "800"},
        {"--window", "10x10"},
        {"--window", "axb"},
        {"--frames", "0"},
        {"--frames", "ten"},
        {"--cloud", "ftp://x"},
        {"--cloud", "http://"},
        {"--cloud"},
        {"--data-dir"},
        {"--screenshot"},
        {"--bogus"},
        {"--headless"},
        // An option where a value belongs is a missing value, not a value.
        {"--screenshot", "--frames", "5"},
        {"--data-dir", "--headless"},
        {"--window", "--frames"},
        {"--test-level"},
        {"--test-level", "movers", "--scene", "menu"},
    };
    for (const auto& args : bad) {
        // A fresh string for each case, so that a message left by the one before cannot make it
        // pass.
        std::string error;
        EXPECT_FALSE(AppOptions::parse(args, &error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
    std::string error;
    EXPECT_FALSE(AppOptions::parse({"--screenshot", "--frames", "5"}, &error));
    // The exact text shows that the parser complained about the missing file name and did not take
    // "--frames" for one.
    EXPECT_EQ(error, "--screenshot needs a file name");
}
