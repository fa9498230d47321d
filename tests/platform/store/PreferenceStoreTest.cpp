/*
 * Tests a store of typed values kept in a file: what reads give back, what an undone transaction
 * leaves, and what survives a killed process or a damaged file. Each test opens a file in its own
 * temporary directory, so no values pass from one to the next. The static access at the end is
 * different: it goes through one current store shared by the whole process.
 */
#include "platform/base/Log.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace wd;

TEST(PreferenceStore, TypedValuesDefaultsHasAndDelete) {
    wdtest::TempDir dir;
    auto store = PreferenceStore::open(dir.file("prefs.db"));
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("Sound", 1), 1);
    EXPECT_EQ(store->getString("BestScore", " 0:0"), " 0:0");
    EXPECT_FALSE(store->hasKey("Coin"));
    // This value would turn into 7 if it were written with six significant digits, so only an
    // exact round trip passes.
    ASSERT_TRUE(store->setFloat("Coin", 6.9999986f));
    ASSERT_TRUE(store->setInt("Spin", -3));
    ASSERT_TRUE(store->setString("ShopItemOwned", "LEVEL0-DOLL0-"));
    ASSERT_TRUE(store->setString("Empty", ""));
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->getFloat("Coin"), 6.9999986f) << "32-bit floats come back exactly";
    EXPECT_EQ(store->getInt("Spin"), -3);
    EXPECT_EQ(store->getString("ShopItemOwned"), "LEVEL0-DOLL0-");
    EXPECT_TRUE(store->hasKey("Empty"));
    // An empty string is a stored value, distinct from a missing key, so the default is not
    // returned.
    EXPECT_EQ(store->getString("Empty", "x"), "");
    EXPECT_EQ(store->getInt("Coin", 5), 5) << "a value read as another type reads as the default";
    store->setInt("Coin", 9);
    EXPECT_EQ(store->getInt("Coin"), 9) << "writing another type replaces the value";
    EXPECT_TRUE(store->deleteKey("Coin"));
    EXPECT_FALSE(store->hasKey("Coin"));
    // The explicit length keeps the zero byte in the key, where a plain literal would stop at "a".
    // The quote would end a string literal if keys were pasted into SQL text.
    std::string odd = std::string("a\0b", 3) + "'; DROP TABLE prefs; --";
    store->setString(odd, "ünïcode ✓");
    EXPECT_EQ(store->getString(odd), "ünïcode ✓");
    store->deleteAll();
    EXPECT_FALSE(store->hasKey(odd));
}

// Reads are answered from memory after the first; what an undone transaction wrote must not linger
// there, and a store opened afresh reads the same values from the file.
TEST(PreferenceStore, ReadsAgreeWithTheFileAfterAnUndoneTransaction) {
    wdtest::TempDir dir;
    const std::string path = dir.file("prefs.db");
    {
        // The store closes at the end of this block, before the same path is opened again.
        auto store = PreferenceStore::open(path);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->setInt("Coin", 1));
        EXPECT_EQ(store->getFloat("Pi", 3.5f), 3.5f); // read (and remembered) as absent
        // Returning false undoes the transaction. The three keys start out differently: Coin has a
        // value, Pi was read as absent, and Fresh has not been touched.
        EXPECT_FALSE(store->transaction([&] {
            store->setInt("Coin", 2);
            store->setFloat("Pi", 3.14f);
            store->setString("Fresh", "x");
            EXPECT_EQ(store->getInt("Coin"), 2) << "a transaction reads its own writes";
            return false;
        }));
        EXPECT_EQ(store->getInt("Coin"), 1);
        EXPECT_EQ(store->getFloat("Pi", 3.5f), 3.5f);
        EXPECT_FALSE(store->hasKey("Fresh"));
        EXPECT_TRUE(store->transaction([&] { return store->setFloat("Pi", 3.14159274f) && store->setString("Kept", "y"); }));
    }
    auto reopened = PreferenceStore::open(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getInt("Coin"), 1);
    EXPECT_EQ(reopened->getFloat("Pi"), 3.14159274f);
    EXPECT_EQ(reopened->getString("Kept"), "y");
    EXPECT_FALSE(reopened->hasKey("Fresh"));
}

TEST(PreferenceStore, WritesSurviveAKilledProcess) {
    wdtest::TempDir dir;
    std::string path = dir.file("prefs.db");
    pid_t pid = fork();
    if (pid == 0) {
        auto store = PreferenceStore::open(path);
        if (!store) _exit(2);
        // The child must end by _exit or the signal; returning from here would let it carry on
        // with the test run as a second process.
        for (int i = 0; i < 200; ++i) store->setInt("k" + std::to_string(i), i);
        store->setString("last", "written");
        raise(SIGKILL); // no destructor, no close: only what each call made durable remains
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that failed to open the store exits with 2, which is not a signal, so the test stops
    // here.
    ASSERT_TRUE(WIFSIGNALED(status));
    auto store = PreferenceStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getString("last"), "written");
    // The default of -1 is outside the written range 0 to 199, so a lost k0 cannot pass for its
    // value 0.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(store->getInt("k" + std::to_string(i), -1), i);
}

TEST(PreferenceStore, ADamagedFileIsMovedAsideAndAFreshStoreOpens) {
    wdtest::TempDir dir;
    std::string path = dir.file("prefs.db");
    {
        std::ofstream junk(path, std::ios::binary);
        junk << std::string(4096, '\x7f') << "definitely not a database";
    }
    LogCapture log;
    auto store = PreferenceStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.containsError("damaged"));
    EXPECT_EQ(store->getInt("anything", 3), 3);
    EXPECT_TRUE(store->setInt("fresh", 1));
    bool keptAside = false;
    // rfind from position 0 tests for a prefix; what follows the dash in the name is left open.
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        keptAside |= e.path().filename().string().rfind("prefs.db.damaged-", 0) == 0;
    EXPECT_TRUE(keptAside) << "the damaged file is kept for inspection";
}

TEST(PreferenceStore, StaticAccessWithoutAStoreGivesDefaults) {
    // Cleared first, so the result does not hang on a store that an earlier test made current.
    PreferenceStore::setCurrent(nullptr);
    LogCapture log;
    EXPECT_EQ(Prefs::getInt("Sound", 1), 1);
    Prefs::setInt("Sound", 0);
    EXPECT_TRUE(log.containsError("no preference store"));
    wdtest::TempDir dir;
    auto store = PreferenceStore::open(dir.file("p.db"));
    PreferenceStore::setCurrent(store.get());
    Prefs::setString("UserName", "Noname");
    EXPECT_EQ(Prefs::getString("UserName"), "Noname");
    // The test owns the store and lent out only a raw pointer, which would dangle if closing did
    // not clear it.
    store.reset();
    EXPECT_EQ(PreferenceStore::current(), nullptr) << "a closed store is no longer current";
}
