#include "platform/render/Picture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

int run(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// A picture that shows a scene, not an empty or one-colour screen.
void expectNotBlank(const std::string& path) {
    std::string error;
    auto picture = wd::Picture::loadPng(path, &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width(), 640);
    EXPECT_EQ(picture->height(), 360);
    EXPECT_GT(picture->distinctColors(), 50u);
}

} // namespace

TEST(Wreckdoll, HeadlessDemoWritesItsScreenshot) {
    wdtest::TempDir dir;
    int code = run(std::string("WRECKDOLL_AUDIO=silent ") + WRECKDOLL_EXE +
                   " --headless --demo --window 640x360 --frames 20 --screenshot " + quoted(dir.file("shot.png")) +
                   " --data-dir " + quoted(dir.file("data")) + " 2>" + quoted(dir.file("log.txt")));
    ASSERT_EQ(code, 0);
    expectNotBlank(dir.file("shot.png"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/wreckdoll.log")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/prefs.db")));
}

TEST(Wreckdoll, UnusableDataFolderExitsWithCodeTwo) {
    wdtest::TempDir dir;
    // A file where the folder should be.
    ASSERT_EQ(run("touch " + quoted(dir.file("blocked"))), 0);
    int code = run(std::string(WRECKDOLL_EXE) + " --headless --frames 1 --data-dir " + quoted(dir.file("blocked")) + " 2>" +
                   quoted(dir.file("err.txt")));
    EXPECT_EQ(code, 2);
    std::ifstream err(dir.file("err.txt"));
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("data folder"), std::string::npos) << text;
    EXPECT_EQ(run(std::string(WRECKDOLL_EXE) + " --bogus 2>/dev/null"), 2);
    EXPECT_EQ(run(std::string(WRECKDOLL_EXE) + " --demo no-such-demo --headless --frames 1 --data-dir " + quoted(dir.file("d")) +
                  " 2>/dev/null"),
              2);
}

// The window smoke test: the real window under a virtual X display, software rendering. The X and
// D-Bus client libraries that SDL's video start-up loads keep a few allocations to the end of the
// process: lsan.supp names them, so the run is leak-checked and still exits 0.
TEST(Wreckdoll, WindowScreenshotUnderXvfbIsNotBlank) {
    if (run("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    wdtest::TempDir dir;
    int code = run(std::string("ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=") + WRECKDOLL_LSAN_SUPPRESSIONS +
                   " SDL_RENDER_DRIVER=software WRECKDOLL_AUDIO=silent xvfb-run -a " + WRECKDOLL_EXE +
                   " --demo --window 640x360 --screenshot " + quoted(dir.file("window.png")) + " --frames 30 --data-dir " +
                   quoted(dir.file("data")) + " 2>" + quoted(dir.file("log.txt")));
    ASSERT_EQ(code, 0);
    expectNotBlank(dir.file("window.png"));
}

// SDL falls back to a driver that shows nothing when there is no display: the game says so.
TEST(Wreckdoll, WithoutADisplayItSaysSoAndExitsTwo) {
    wdtest::TempDir dir;
    int code =
        run(std::string("env -u DISPLAY -u WAYLAND_DISPLAY WRECKDOLL_AUDIO=silent ASAN_OPTIONS=detect_leaks=0 ") + WRECKDOLL_EXE +
            " --frames 5 --cloud off --data-dir " + quoted(dir.file("data")) + " 2>" + quoted(dir.file("err.txt")));
    EXPECT_EQ(code, 2);
    std::ifstream err(dir.file("err.txt"));
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("no display is available"), std::string::npos) << text;
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
}
