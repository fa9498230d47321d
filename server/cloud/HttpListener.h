#pragma once
#include "server/cloud/HttpMessage.h"

#include <chrono>
#include <memory>
#include <set>
#include <string>

namespace wd::cloud {

// What one connection and one request may cost the server.
struct HttpLimits {
    size_t headerBytes = 16 * 1024;                  // request line and header fields together
    size_t headerFields = 64;
    std::chrono::milliseconds requestTime{10000};    // the whole head and body, from its first byte
    std::chrono::milliseconds idleTime{5000};        // a kept-alive connection waiting for its next request
    std::chrono::milliseconds writeTime{30000};      // each write of an answer (or of one piece of it)
    size_t maxConnections = 10000;
    size_t maxConnectionsPerAddress = 256;
    std::set<std::string> unlimitedAddresses;        // trusted reverse proxies: no per-address cap
    int ioThreads = 8;                               // each serves its own share of the connections
    int workerThreads = 16;                          // 0: handlers run on the I/O threads
};

// How a route takes its request body, decided from the head.
struct HttpBodyPlan {
    size_t limit = 0;
    // Streamed bodies reach the handler piece by piece (`HttpBodyReceiver`), the others whole.
    bool streamed = false;
    size_t pieceBytes = 256 * 1024;
};

// The HTTP/1.1 server layer: asynchronous connections on a few I/O threads (an idle or slow client
// holds no thread), every request's head and body under one deadline, header size and count
// limits, bodies refused on their declared size before they are read and bounded while read
// (chunked or not), compressed bodies refused, connections capped in total and per address. A
// request is read whole before its handler runs on a worker thread (or, for a streamed body, handed
// over piece by piece under the same deadline, which stops while a piece is being stored); whenever a request is refused
// before its body is read, the connection closes, so a body is never read as the next request.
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
