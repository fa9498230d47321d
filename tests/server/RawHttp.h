#pragma once
// A bare TCP client for the attack tests: writes exactly the bytes it is given (slowly, half-way,
// malformed) and reads exactly what comes back, with a deadline on every wait.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

namespace wd::cloud::test {

// A request head with the given extra fields (each ending in CRLF).
inline std::string head(const std::string& method, const std::string& path, const std::string& fields) {
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields + "\r\n";
}

class RawHttp {
public:
    // Connects to 127.0.0.1:port, from `from` (any 127.x.y.z address) when given.
    explicit RawHttp(int port, const std::string& from = "") {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (!from.empty()) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            inet_pton(AF_INET, from.c_str(), &local.sin_addr);
            ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(port));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~RawHttp() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawHttp(const RawHttp&) = delete;
    RawHttp& operator=(const RawHttp&) = delete;

    bool connected() const { return connected_; }

    // False once the server has closed or reset the connection.
    bool send(const std::string& bytes) {
        size_t at = 0;
        while (at < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return false;
            at += size_t(n);
        }
        return true;
    }

    // Reads until `done(received)` holds, the peer closes, or `timeout` passes.
    template <class Done>
    std::string receiveUntil(Done done, std::chrono::milliseconds timeout) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (!done(received_)) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(left.count())) <= 0) break;
            char buffer[65536];
            ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closed_ = true;
                break;
            }
            received_.append(buffer, size_t(n));
        }
        return received_;
    }

    // The status of the first complete answer head, or nothing within `timeout`.
    std::optional<int> status(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
        auto text = receiveUntil([](const std::string& r) { return r.find("\r\n\r\n") != std::string::npos; }, timeout);
        if (text.rfind("HTTP/1.1 ", 0) != 0 || text.size() < 12) return std::nullopt;
        return std::stoi(text.substr(9, 3));
    }

    // True when the server closes the connection within `timeout`.
    bool closedWithin(std::chrono::milliseconds timeout) {
        receiveUntil([&](const std::string&) { return closed_; }, timeout);
        return closed_;
    }

    const std::string& received() const { return received_; }
    void forget() { received_.clear(); }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::string received_;
};

} // namespace wd::cloud::test
