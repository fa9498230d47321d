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
    const char* shots[] = {"first", "menu", "stats", "soon", "levels", "gameplay", "back"};
    {
        std::ofstream script(dir.file("flow.txt"));
        script << "shot " << dir.file("first.png") << "\n"
               << "scene menu\nwait 30\nshot " << dir.file("menu.png") << "\n"
               << "click Stat\nwait 20\nshot " << dir.file("stats.png") << "\nkey Escape\nwait 15\n"
               << "click Shop\nwait 20\nshot " << dir.file("soon.png") << "\nkey Escape\nwait 15\n"
               << "click Play\nwait 20\nshot " << dir.file("levels.png") << "\n"
               << "key Return\nscene gameplay\nwait 30\nshot " << dir.file("gameplay.png") << "\n"
               << "click BackButton\nscene menu\nwait 30\nshot " << dir.file("back.png") << "\nquit\n";
    }
    const int code = run(std::string("ASAN_OPTIONS=detect_leaks=0 SDL_RENDER_DRIVER=software WRECKDOLL_AUDIO=silent xvfb-run -a ") +
                         WRECKDOLL_EXE + " --window 640x360 --cloud off --script " + quoted(dir.file("flow.txt")) +
                         " --data-dir " + quoted(dir.file("data")) + " 2>" + quoted(dir.file("log.txt")));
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
}
