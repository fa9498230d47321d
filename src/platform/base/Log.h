#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace wd {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Process-wide log: lines go to standard error and, once set, to a log file. Errors are marked
// "ERROR". Safe from any thread (the embedded server logs from its own threads).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void debug(std::string_view line) { write(LogLevel::Debug, line); }
    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }
    static void write(LogLevel level, std::string_view line);

    // Lines below this level are dropped (default Info; WRECKDOLL_LOG=debug lowers it).
    static void setMinimumLevel(LogLevel level);
    // Appends every later line to this file; false when it cannot be opened.
    static bool setLogFile(const std::string& path);
    static void setStandardErrorEnabled(bool enabled);

    static int addSink(Sink sink);
    static void removeSink(int id);
};

// Collects the log lines written while it lives; tests read what the code logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view text) const;
    bool containsError(std::string_view text) const;

private:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    int sink_;
};

} // namespace wd
