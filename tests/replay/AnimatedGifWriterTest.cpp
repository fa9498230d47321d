// Replays exported as animated pictures: what giflib reads back from the file, the colours kept,
// and what a failed, refused or cancelled export leaves on disk.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include "platform/base/AtomicFile.h"
#include "replay/AnimatedGifWriter.h"
#include "support/GifReadBack.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using wd::Color;
using wd::Picture;

namespace {

// A flat scene like the game's: sky, ground and a doll-sized block that moves with `step`.
Picture flatFrame(int width, int height, int step) {
    // Three flat colours fit a 256-colour palette with room to spare, which is why a test can ask
    // for them back exactly.
    Picture p(width, height, Color(0.45f, 0.7f, 0.95f, 1.0f));
    for (int y = height * 3 / 4; y < height; ++y)
        for (int x = 0; x < width; ++x) p.set(x, y, Color(0.3f, 0.55f, 0.2f, 1.0f));
    // The block moves 7 pixels a step and is cut off at the right edge: in a picture 160 wide it
    // starts at 157 on step 21 and is gone from step 22. Rows are not cut off, so the height must
    // be at least 23.
    for (int y = height / 2; y < height / 2 + 12; ++y)
        for (int x = 10 + step * 7; x < 22 + step * 7 && x < width; ++x) p.set(x, y, Color(0.9f, 0.2f, 0.15f, 1.0f));
    return p;
}

// A frame of far more than 256 colours: smooth gradients both ways.
Picture busyFrame(int width, int height) {
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.set(x, y, Color(float(x) / float(width), float(y) / float(height), float(x + y) / float(width + height), 1.0f));
    return p;
}

// Greatest difference in any red, green or blue value. Pixels are four bytes each and the fourth,
// alpha, is skipped. The index runs over the first picture's bytes, so the second must be the same
// size.
int largestChannelError(const Picture& a, const Picture& b) {
    int worst = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i)
        if (i % 4 != 3) worst = std::max(worst, std::abs(int(a.pixels()[i]) - int(b.pixels()[i])));
    return worst;
}

double meanChannelError(const Picture& a, const Picture& b) {
    double sum = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i)
        if (i % 4 != 3) sum += std::abs(int(a.pixels()[i]) - int(b.pixels()[i]));
    // Three channels count for each four-byte pixel: 8 bytes are 2 pixels and 6 values.
    return sum / double(a.pixels().size() / 4 * 3);
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Folder order is unspecified, so the names are sorted before tests compare them with an exact
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

class GifExport : public ::testing::Test {
protected:
    // Frames are drawn on request from their index, so a long export needs no list of pictures.
    // The result comes back as a word, which a failed check prints more clearly than a bool.
    std::string exportFlat(const std::string& path, int count, double seconds, std::string* error,
                           const AnimatedGifWriter::Progress& progress = {}) {
        bool ok = AnimatedGifWriter::write(
            path, count, [](int i) { return flatFrame(160, 90, i); }, seconds, progress, error);
        return ok ? "ok" : "failed";
    }
    wdtest::TempDir dir;
};

// Carried rounding works on the end times: in hundredths the frames end at 3.33, 6.67, 10, 13.33,
// 16.67 and 20, rounded to 3, 7, 10, 13, 17 and 20, and the gaps between those are 3, 4, 3, 3, 4,
// 3. Rounding each frame by itself would give 3 six times, 0.18 s in all.
TEST_F(GifExport, ReadsBackWithItsFramesSizeLoopAndPaceAndTheFlatColoursExact) {
    std::vector<float> progress;
    std::string error;
    std::string path = dir.file("crash.gif");
    ASSERT_EQ(exportFlat(path, 6, 1.0 / 30.0, &error,
                         [&](float done) {
                             progress.push_back(done);
                             return true;
                         }),
              "ok")
        << error;
    wdtest::GifReadBack back = wdtest::readGif(path);
    EXPECT_EQ(back.width, 160);
    EXPECT_EQ(back.height, 90);
    EXPECT_EQ(back.frames, 6);
    EXPECT_TRUE(back.loops);
    // Thirtieths of a second in hundredths, the rounding carried: six frames last exactly 0.2 s.
    EXPECT_EQ(back.delays, (std::vector<int>{3, 4, 3, 3, 4, 3}));
    for (int i = 0; i < back.frames; ++i) EXPECT_EQ(largestChannelError(back.pictures[size_t(i)], flatFrame(160, 90, i)), 0) << i;
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Progress may not run backwards and has to end at exactly 1, so a progress bar can rely on
    // the last call.
    EXPECT_EQ(progress.back(), 1.0f);
    // The finished picture must be the only file in the folder, with no working file left beside
    // it.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"crash.gif"});
}

TEST_F(GifExport, AFrameOfManyColoursStaysCloseToItself) {
    std::string path = dir.file("busy.gif");
    std::string error;
    Picture busy = busyFrame(320, 180);
    ASSERT_TRUE(AnimatedGifWriter::write(
        path, 2, [&](int) { return busy; }, 0.04, {}, &error))
        << error;
    wdtest::GifReadBack back = wdtest::readGif(path);
    ASSERT_EQ(back.frames, 2);
    EXPECT_EQ(back.delays, (std::vector<int>{4, 4}));
    // 256 colours for a gradient over the whole picture: close on average, no pixel far off.
    EXPECT_LE(meanChannelError(back.pictures[0], busy), 4.0);
    EXPECT_LE(largestChannelError(back.pictures[0], busy), 24);
}

TEST_F(GifExport, RefusalsSayWhyAndLeaveNothing) {
    struct Case {
        const char* name;
        std::string path;
        int width, height;
        Picture frame;
        const char* message;
    };
    // Each case breaks one condition: the folder does not exist, the target is itself a folder,
    // 641 is one pixel over the limit, and the last opens at 64 wide but adds a frame 80 wide.
    std::vector<Case> cases = {
        {"missing folder", dir.file("no/such/folder/a.gif"), 64, 36, flatFrame(64, 36, 0), "No such file or directory"},
        {"a folder as the file", dir.path(), 64, 36, flatFrame(64, 36, 0), "Cannot write the picture"},
        {"too wide", dir.file("wide.gif"), 641, 360, flatFrame(641, 360, 0), "1 to 640 pixels wide"},
        {"frame of another size", dir.file("odd.gif"), 64, 36, flatFrame(80, 36, 0), "a frame of 80x36"},
    };
    for (const Case& c : cases) {
        // The writer lives for one case only, so its destructor has run before the folder is
        // checked for leftovers.
        AnimatedGifWriter writer;
        std::string error;
        bool ok =
            writer.open(c.path, c.width, c.height, &error) && writer.addFrame(c.frame, 0.04, &error) && writer.finish(&error);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST_F(GifExport, AFullDiskOrACancelKeepsTheEarlierPicture) {
    std::string path = dir.file("best.gif");
    ASSERT_TRUE(wd::AtomicFile::write(path, "the earlier picture"));

    // The disk fills up after a few kilobytes of the new picture.
    std::signal(SIGXFSZ, SIG_IGN);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error instead, which is how a full disk is imitated here.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the limit again
    // afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    std::string full = exportFlat(path, 40, 0.04, &error);
    // The limit covers the whole process, so it is restored before the checks, which may write
    // output of their own.
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(full, "failed");
    EXPECT_NE(error.find("not enough room on the disk"), std::string::npos) << error;

    int frames = 0;
    // The third progress call returns false, which cancels the export part of the way through its
    // 40 frames.
    std::string cancelled = exportFlat(path, 40, 0.04, &error, [&](float) { return ++frames < 3; });
    EXPECT_EQ(cancelled, "failed");
    EXPECT_EQ(error, "The export was cancelled");

    // Neither failure may touch the earlier file, so one check of its content after both covers
    // them together.
    EXPECT_EQ(wd::AtomicFile::read(path).value_or(""), "the earlier picture");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"best.gif"});
}

} // namespace
