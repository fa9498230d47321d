/*
 * Exercises whole-file writes and reads, and the choice of a data folder, on a real temporary
 * directory. The failure cases use real operating system limits instead of mocks: a file size
 * limit in a child process, and a plain file standing where a folder is needed.
 */
#include "platform/base/AtomicFile.h"
#include "platform/base/DataFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace wd;

TEST(AtomicFile, WritesAndReplacesWholeFiles) {
    wdtest::TempDir dir;
    std::string path = dir.file("level.lvl");
    ASSERT_TRUE(AtomicFile::write(path, "first"));
    ASSERT_TRUE(AtomicFile::write(path, std::string(100000, 'x')));
    auto back = AtomicFile::read(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 100000u);
    std::string error;
    EXPECT_FALSE(AtomicFile::read(dir.file("missing"), &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_FALSE(AtomicFile::read(path, &error, 10)) << "a size cap refuses large files";
}

TEST(AtomicFile, FailedWriteKeepsThePreviousFile) {
    wdtest::TempDir dir;
    std::string path = dir.file("keep.bin");
    ASSERT_TRUE(AtomicFile::write(path, "precious"));
    // A child process whose file size limit makes the write fail as a full disk would.
    pid_t pid = fork();
    // The limit is set in the child only, so the test process keeps its own. SIGXFSZ would kill
    // the child by default; once ignored, a write past 1024 bytes returns an error that AtomicFile
    // can report. The 1 MiB payload is far beyond that limit.
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        bool ok = AtomicFile::write(path, std::string(1 << 20, 'y'), &error);
        // Exit code 0 means the write reported failure as expected. _exit ends the child at once,
        // so it does not run on into the remaining tests.
        _exit(ok ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the oversized write must report failure";
    EXPECT_EQ(*AtomicFile::read(path), "precious");
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(DataFolder, UsesTheGivenFolderAndRefusesAnUnusableOne) {
    wdtest::TempDir dir;
    std::string error;
    // Neither nested nor data was created beforehand, so prepare has to make both levels.
    auto folder = DataFolder::prepare(dir.file("nested/data"), &error);
    ASSERT_TRUE(folder) << error;
    EXPECT_EQ(*folder, dir.file("nested/data"));
    EXPECT_EQ(DataFolder::path(), *folder);

    ASSERT_TRUE(AtomicFile::write(dir.file("plainfile"), "x"));
    // A folder cannot be created below a regular file.
    EXPECT_FALSE(DataFolder::prepare(dir.file("plainfile/sub"), &error));
    EXPECT_FALSE(error.empty());
}
