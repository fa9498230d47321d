#pragma once
#include "server/cloud/HttpMessage.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>

namespace wd::cloud {

// What one connection and one request may cost the server.
struct HttpLimits {
    size_t headerBytes = 16 * 1024; // request line and header fields together
    size_t headerFields = 64;
    std::chrono::milliseconds requestTime{10000}; // the whole head, from its first byte
    // A body must keep up this rate, averaged over each window (408 when it does not), however
    // long it takes in all.
    uint64_t minBodyBytesPerSecond = 8 * 1024;
    std::chrono::milliseconds bodyRateWindow{10000};
    std::chrono::milliseconds idleTime{5000};   // a kept-alive connection waiting for its next request
    std::chrono::milliseconds writeTime{30000}; // each write of an answer (or of one piece of it)
    // Connections; at a cap the longest-idle one is closed to make room for a new one.
    size_t maxConnections = 10000;
    size_t maxConnectionsPerAddress = 256;
    // Memory held by request bodies in flight, in all and per address (503 beyond it).
    size_t bodyMemory = 128 * 1024 * 1024;
    size_t bodyMemoryPerAddress = 8 * 1024 * 1024;
    // Reverse proxies: their own connections are not capped; each request they forward counts
    // against the address their X-Real-IP names (the player's), in connections and body memory.
    std::set<std::string> trustedProxies;
    int ioThreads = 8;      // each serves its own share of the connections
    int workerThreads = 16; // 0: handlers run on the I/O threads
};

// How a route takes its request body, decided from the head.
struct HttpBodyPlan {
    size_t limit = 0;
    // Streamed bodies reach the handler piece by piece (`HttpBodyReceiver`), the others whole.
    bool streamed = false;
    size_t pieceBytes = 256 * 1024;
};

// The HTTP/1.1 server layer: asynchronous connections on a few I/O threads (an idle or slow client
// holds no thread), every request's head under a deadline and its body under a minimum rate,
// header size and count limits, bodies refused on their declared size before they are read and
// bounded while read (chunked or not), the memory of all bodies in flight bounded, compressed
// bodies refused, connections capped in total and per address (the longest-idle making room for a
// new one). A request is read whole before its handler runs on a worker thread (or, for a streamed
// body, handed over piece by piece, the rate's clock stopping while a piece is being stored);
// whenever a request is refused before its body is read, the connection closes, so a body is never
// read as the next request.
class HttpListener {
public:
    // On the I/O thread, once a request's head has arrived: plans the body for the route, or
    // answers at once (the request is then refused and the connection closes).
    using HeadCheck = std::function<std::optional<HttpResponse>(const HttpRequest& head, HttpBodyPlan& plan)>;
    // On a worker thread, with the whole request; for a streamed body with the head alone, and an
    // answer with a `receiver` then takes the body (any other answer refuses it unread).
    using Handler = std::function<HttpResponse(HttpRequest& request)>;

    HttpListener(HttpLimits limits, HeadCheck check, Handler handler);
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds (port 0: any free port) and starts serving; false with `error` when it cannot.
    bool start(const std::string& host, int port, std::string* error);
    // Closes the socket and every connection; waits for running handlers.
    void stop();
    int port() const;
    size_t openConnections() const;

    struct Impl; // the connections reach it too

private:
    std::shared_ptr<Impl> impl_;
};

} // namespace wd::cloud
