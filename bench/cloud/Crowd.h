/*
 * Holds a fixed set of client sockets against a local port from one background thread, and reads
 * or resets this process's memory figures through /proc. The constructor only fills the list;
 * start opens the sockets and launches the thread, which alone works on them until stop has joined
 * it and closes the rest. The list never changes length after construction, so its size can be
 * read during a run.
 */
#pragma once
// The hostile part of the load: connections that stay open doing nothing, and connections that
// trickle a header line every few seconds and never finish their request, each from its own
// loopback address (127.0.0.0/8 is all loopback), reopened whenever the server closes them.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace wd::cloud::bench {

class Crowd {
public:
    Crowd(int port, int idle, int trickling) : port_(port) {
        for (int i = 0; i < idle; ++i) conns_.push_back({-1, false, {}, address(1, i)});
        for (int i = 0; i < trickling; ++i) conns_.push_back({-1, true, {}, address(3, i)});
    }
    ~Crowd() { stop(); }

    void start() {
        for (auto& c : conns_) open(c);
        thread_ = std::thread([this] { run(); });
    }
    // Joins before closing, so the thread cannot reopen a socket behind it. A second call finds
    // nothing to do, which lets the destructor repeat it; running_ is never set again, so an
    // object serves one run.
    void stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        for (auto& c : conns_)
            if (c.fd >= 0) ::close(c.fd), c.fd = -1;
    }
    long reopened() const { return reopened_; }
    size_t size() const { return conns_.size(); }

private:
    struct Conn {
        int fd;
        bool trickles;
        std::chrono::steady_clock::time_point lastLine;
        std::string from;
    };

    // 127.0.<block + i / 200>.<1 + i % 200>: a few connections per address at most.
    static std::string address(int block, int i) {
        return "127.0." + std::to_string(block + i / 200) + "." + std::to_string(1 + i % 200);
    }

    void open(Conn& c) {
        c.fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, c.from.c_str(), &local.sin_addr);
        ::bind(c.fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(port_));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        ::connect(c.fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
        // The head ends without the blank line that would complete the request.
        if (c.trickles) send(c, "GET /v1/ping HTTP/1.1\r\nHost: x\r\n");
    }

    void send(Conn& c, const std::string& text) {
        ::send(c.fd, text.data(), text.size(), MSG_NOSIGNAL);
        c.lastLine = std::chrono::steady_clock::now();
    }

    void run() {
        std::vector<pollfd> fds(conns_.size());
        while (running_) {
            for (size_t i = 0; i < conns_.size(); ++i) fds[i] = pollfd{conns_[i].fd, POLLIN, 0};
            ::poll(fds.data(), fds.size(), 100);
            auto now = std::chrono::steady_clock::now();
            for (size_t i = 0; i < conns_.size(); ++i) {
                Conn& c = conns_[i];
                if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                    char buffer[4096];
                    // Bytes that do arrive are thrown away; zero means an orderly close.
                    if (::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) { // closed by the server
                        ::close(c.fd);
                        open(c);
                        ++reopened_;
                        continue;
                    }
                }
                if (c.trickles && now - c.lastLine >= std::chrono::seconds(4)) send(c, "X-Trickle: 1\r\n");
            }
        }
    }

    int port_;
    std::vector<Conn> conns_;
    std::thread thread_;
    std::atomic<bool> running_{true};
    std::atomic<long> reopened_{0};
};

// This process's resident memory in MiB now, and its peak since the last reset.
inline double residentMiB(const char* field = "VmRSS:") {
    // The field name includes its colon, so atof starts at the padding and stops before the unit:
    // 20480 kB gives 20.
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kib = 0;
    size_t n = strlen(field);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, field, n) == 0) kib = atof(line + n);
    fclose(f);
    return kib / 1024.0;
}
inline double peakMiB() { return residentMiB("VmHWM:"); }
inline void resetPeak() {
    if (FILE* f = fopen("/proc/self/clear_refs", "w")) {
        fputs("5", f);
        fclose(f);
    }
}

} // namespace wd::cloud::bench
