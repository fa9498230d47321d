#include "platform/render/Picture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace {

int run(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// The real window under a virtual X display: the first scene, the menu and its screens, a level
// through the level list, and back to the menu, with a picture of each (leak checking off as in
// the window smoke test: the X client libraries keep a few allocations to the end).
TEST(MenuFlow, FromTheFirstSceneThroughTheMenuIntoALevelAndBack) {
    if (run("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    wdtest::TempDir dir;
    const char* shots[] = {"first", "daily", "menu", "spin", "prize", "stats", "soon", "levels", "gameplay", "back"};
    {
        std::ofstream script(dir.file("flow.txt"));
        script << "shot " << dir.file("first.png")
               << "\n"
               // A new player's first day: the gift first, then the menu.
               << "scene menu\nwait 30\nshot " << dir.file("daily.png") << "\nclick Collect\nwait 150\nshot "
               << dir.file("menu.png") << "\n"
               << "click Spin\nwait 20\nshot " << dir.file("spin.png") << "\nclick FreeSpin\nwait 480\nshot "
               << dir.file("prize.png") << "\nclick PrizeOk\nwait 5\nkey Escape\nwait 15\n"
               << "click Stat\nwait 20\nshot " << dir.file("stats.png") << "\nkey Escape\nwait 15\n"
               << "click Shop\nwait 20\nshot " << dir.file("soon.png") << "\nkey Escape\nwait 15\n"
               << "click Play\nwait 20\nshot " << dir.file("levels.png") << "\n"
               << "key Return\nscene gameplay\nwait 30\nshot " << dir.file("gameplay.png") << "\n"
               << "click BackButton\nscene menu\nwait 30\nshot " << dir.file("back.png") << "\nquit\n";
    }
    const int code =
        run(std::string("ASAN_OPTIONS=detect_leaks=0 SDL_RENDER_DRIVER=software WRECKDOLL_AUDIO=silent xvfb-run -a ") +
            WRECKDOLL_EXE + " --window 640x360 --cloud off --script " + quoted(dir.file("flow.txt")) + " --data-dir " +
            quoted(dir.file("data")) + " 2>" + quoted(dir.file("log.txt")));
    ASSERT_EQ(code, 0) << readAll(dir.file("log.txt"));
    for (const char* name : shots) {
        std::string error;
        auto picture = wd::Picture::loadPng(dir.file(std::string(name) + ".png"), &error);
        ASSERT_TRUE(picture) << name << ": " << error;
        EXPECT_EQ(picture->width(), 640) << name;
        EXPECT_GT(picture->distinctColors(), 50u) << name;
    }
    const std::string log = readAll(dir.file("data/wreckdoll.log"));
    EXPECT_NE(log.find("The menu's first frame"), std::string::npos);
    EXPECT_NE(log.find("COINS +100 for daily_reward"), std::string::npos) << "the first day's gift";
    EXPECT_NE(log.find("SPIN slot"), std::string::npos) << "the free spin";
}

// A game controller in the real window: SDL's virtual controller, plugged in by the script, drives
// the menu, the level list, a swing of the power, the pause and back, and the hints name its
// buttons (read from the game's state trace).
TEST(MenuFlow, AControllerPlaysTheRealWindowAndTheHintsNameItsButtons) {
    if (run("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    wdtest::TempDir dir;
    {
        std::ofstream script(dir.file("pad.txt"));
        // A: the day's gift (its Collect has the focus); the menu comes back after it.
        script << "scene menu\nwait 30\npad A\nwait 150\npad A\nwait 20\npad A\nscene gameplay\nwait 30\nshot "
               << dir.file("pregame.png") << "\npad A 30\nwait 20\npad Start\nwait 10\npad B\nwait 10\nquit\n";
    }
    const int code =
        run(std::string("ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=") + WRECKDOLL_LSAN_SUPPRESSIONS +
            " SDL_RENDER_DRIVER=software WRECKDOLL_AUDIO=silent WRECKDOLL_TRACE=" + quoted(dir.file("trace.txt")) +
            " xvfb-run -a " + WRECKDOLL_EXE + " --window 640x360 --cloud off --script " + quoted(dir.file("pad.txt")) +
            " --data-dir " + quoted(dir.file("data")) + " 2>" + quoted(dir.file("log.txt")));
    ASSERT_EQ(code, 0) << readAll(dir.file("log.txt"));
    std::ifstream trace(dir.file("trace.txt"));
    std::string line, states;
    bool padHint = false;
    while (std::getline(trace, line)) {
        if (line.find("scene=gameplay") != 0) continue;
        const size_t at = line.find("state=") + 6;
        const std::string state = line.substr(at, line.find(' ', at) - at);
        if (states.empty() || states.substr(states.rfind(' ') + 1) != state) states += " " + state;
        if (state == "PREGAME_READY" && line.find("device=pad hint=Hold A or RT to swing the power") != std::string::npos)
            padHint = true;
    }
    EXPECT_EQ(states, " JUST_LOADED PREGAME_READY SIMULATING PAUSE SIMULATING")
        << "A to play, A to pick the level, A held to launch, Start, B";
    EXPECT_TRUE(padHint) << "the hint names the controller's buttons";
    EXPECT_NE(readAll(dir.file("data/wreckdoll.log")).find("Game controller connected: Virtual Controller"), std::string::npos);
    std::string error;
    auto picture = wd::Picture::loadPng(dir.file("pregame.png"), &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_GT(picture->distinctColors(), 50u);
}
