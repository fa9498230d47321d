#pragma once
// CPU time spent by the parts of a load run: this process, its threads by name (the server's are
// "wd-http-io" and "wd-http-work"), and a local PostgreSQL server's processes, so the server's own
// cost can be told apart from the players' and the database's on a machine that is busy anyway.
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace wd::cloud::bench {

// utime + stime (+ the reaped children's with `children`) of one /proc stat file, in seconds.
inline double statCpuSeconds(const std::string& statPath, bool children = false, std::string* comm = nullptr) {
    std::ifstream in(statPath);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return 0;
    if (comm) *comm = text.substr(open + 1, close - open - 1);
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    // After the name: state is field 3; utime, stime, cutime, cstime are fields 14 to 17.
    for (int n = 3; n <= 17 && fields >> field; ++n)
        if (n == 14 || n == 15 || (children && (n == 16 || n == 17))) ticks += std::stod(field);
    return ticks / double(sysconf(_SC_CLK_TCK));
}

inline double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The threads of this process whose name starts with `prefix`.
inline double threadsCpuSeconds(const char* prefix) {
    double total = 0;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return 0;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::string comm;
        double seconds = statCpuSeconds(std::string("/proc/self/task/") + e->d_name + "/stat", false, &comm);
        if (comm.rfind(prefix, 0) == 0) total += seconds;
    }
    closedir(dir);
    return total;
}

// A PostgreSQL server and all its processes, the ones gone already included; negative when its
// postmaster is not a process of this machine that can be read.
inline double postgresCpuSeconds(int postmaster) {
    if (postmaster <= 0) return -1;
    std::string base = "/proc/" + std::to_string(postmaster);
    double total = statCpuSeconds(base + "/stat", true);
    std::ifstream children(base + "/task/" + std::to_string(postmaster) + "/children");
    for (int pid; children >> pid;) total += statCpuSeconds("/proc/" + std::to_string(pid) + "/stat");
    return total;
}

} // namespace wd::cloud::bench
