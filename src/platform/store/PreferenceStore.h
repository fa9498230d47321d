#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace wd {

// The key-value preference store: 32-bit ints, 32-bit floats and strings under string keys, in a
// SQLite database. Every write is committed to the write-ahead log when the call returns, so it
// survives a crash or kill of the game; `flush` also forces everything onto the disk (the game
// calls it at scene changes and on quit). A key read as another type than it was written with
// reads as the default. Reads are answered from memory once a key has been read or written: the
// game asks for some settings (sound on?) many times a second, and only this store writes its file.
class PreferenceStore {
public:
    // Opens or creates the store at `path`. A damaged file is moved aside (logged) and a fresh store
    // is opened in its place; null only when no store can be opened at all (`error` says why).
    static std::unique_ptr<PreferenceStore> open(const std::string& path, std::string* error = nullptr);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    // False (logged) when the write failed, e.g. a full disk; the old value then stays.
    bool setInt(const std::string& key, int value);
    bool setFloat(const std::string& key, float value);
    bool setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    bool deleteKey(const std::string& key);
    bool deleteAll();
    // Syncs the log into the database file and both to the disk.
    bool flush();
    // Runs `writes` as one step: every write it makes is kept together, or (when it answers false,
    // a write fails, or the process dies before the end) none is. Nested calls join the outer one.
    bool transaction(const std::function<bool()>& writes);

    const std::string& path() const { return path_; }
    // Runs before every write, inside an open transaction too; tests kill the process there to
    // see what a crash keeps.
    static inline void (*beforeWriteForTests)(const std::string& key) = nullptr;

    // The store the game uses (set by the application at start-up).
    static PreferenceStore* current();
    static void setCurrent(PreferenceStore* store);

private:
    enum class Type { Int = 1, Float = 2, String = 3 };
    PreferenceStore(sqlite3* db, std::string path);
    bool prepare(std::string* error);
    bool write(const std::string& key, Type type, const void* value);
    // What the file holds under a key, as last read or written; `type` 0 when it holds nothing.
    struct Cached {
        int type = 0;
        int i = 0;
        float f = 0;
        std::string s;
    };
    const Cached& cached(const std::string& key) const;

    sqlite3* db_;
    std::string path_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    mutable std::unordered_map<std::string, Cached> cache_;
    mutable Cached unread_; // the answer to a read that failed, which is not kept
    int transactionDepth_ = 0;
    bool transactionFailed_ = false;
};

// Static access to the current store, for game code. Without a store reads give defaults and
// writes are dropped with a logged error.
class Prefs {
public:
    static int getInt(const std::string& key, int defaultValue = 0);
    static float getFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string getString(const std::string& key, const std::string& defaultValue = "");
    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, float value);
    static void setString(const std::string& key, const std::string& value);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    static void deleteAll();
    // PreferenceStore::transaction on the current store; false without one.
    static bool transaction(const std::function<bool()>& writes);
};

} // namespace wd
