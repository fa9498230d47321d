/*
 * Sends each log line to the registered sinks first and then, if its level is high enough, to
 * standard error and the log file. One mutex guards the level, the outputs and the sinks, and it
 * is held for the whole of a write, so lines from different threads do not mix. LogCapture is such
 * a sink and keeps its entries under a mutex of its own.
 */
#include "platform/base/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

namespace wd {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minimum = LogLevel::Info;
    bool toStandardError = true;
    FILE* file = nullptr;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;

    LogState() {
        // An unset or unknown value keeps the default level.
        if (const char* env = std::getenv("WRECKDOLL_LOG")) {
            std::string_view v(env);
            if (v == "debug") minimum = LogLevel::Debug;
            else if (v == "warning") minimum = LogLevel::Warning;
            else if (v == "error") minimum = LogLevel::Error;
        }
    }
};

LogState& state() {
    static LogState* s = new LogState(); // never destroyed: logging may happen during exit
    return *s;
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "WARNING";
    case LogLevel::Error: return "ERROR";
    }
    return "";
}

std::string timestamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    // gmtime_r() fills a caller-owned struct, so it shares no buffer between threads; the times
    // are in UTC.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

} // namespace

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Sinks run before the level check, so they see debug lines that the outputs drop. They run
    // with the mutex held: a sink that logs, or adds or removes a sink, would deadlock.
    for (auto& [id, sink] : s.sinks) sink(level, line);
    if (level < s.minimum) return;
    std::string text = timestamp() + " [" + levelName(level) + "] ";
    text.append(line);
    text.push_back('\n');
    if (s.toStandardError) std::fwrite(text.data(), 1, text.size(), stderr);
    if (s.file) {
        std::fwrite(text.data(), 1, text.size(), s.file);
        // Flushed after each line, so the last lines survive a crash of the program.
        std::fflush(s.file);
    }
}

void Log::setMinimumLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().minimum = level;
}

bool Log::setLogFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "a");
    // The swap happens under the lock, so no write can be using the old file while it is closed.
    std::lock_guard lock(state().mutex);
    if (state().file) std::fclose(state().file);
    state().file = f;
    return f != nullptr;
}

void Log::setStandardErrorEnabled(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().toStandardError = enabled;
}

int Log::addSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    int id = state().nextSink++;
    state().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard lock(state().mutex);
    state().sinks.erase(id);
}

LogCapture::LogCapture() {
    // The lambda holds `this`, so the object must stay at one address; the deleted copy operations
    // see to that.
    sink_ = Log::addSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        entries_.push_back({level, std::string(text)});
    });
}

// removeSink() waits for the log mutex, so once it returns no write is still inside the lambda and
// the members can go.
LogCapture::~LogCapture() { Log::removeSink(sink_); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.text);
    return out;
}

bool LogCapture::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::containsError(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e.level == LogLevel::Error && e.text.find(text) != std::string::npos) return true;
    return false;
}

} // namespace wd
