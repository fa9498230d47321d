#pragma once
#include "server/cloud/FileService.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace wd::cloud {

// The server's own tidying, at start and then every so often while it runs: the files of new
// levels whose document never came (a failed or abandoned upload) once their reservation ran out,
// pieces of uploads a crash cut off, and the plays of days gone by.
class Housekeeping {
public:
    Housekeeping(Database& db, FileService& files) : db_(db), files_(files) {}
    ~Housekeeping() { stop(); }

    void runOnce();
    // Runs `runOnce` every `intervalSeconds` on a thread of its own until `stop`.
    void start(int intervalSeconds);
    void stop();

private:
    Database& db_;
    FileService& files_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

} // namespace wd::cloud
