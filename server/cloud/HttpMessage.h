#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wd::cloud {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

// One request as the routes see it: the path and query already percent-decoded, the body whole
// (the listener has bounded it before reading it), or, for a route whose body is streamed, not yet
// read at all (`bodyStreamed`).
struct HttpRequest {
    std::string method;
    std::string path;
    HttpFields query;
    HttpFields headers;
    std::string body;
    std::string peerAddress;   // the socket's peer
    std::string clientAddress; // the player's address (the peer, or what a trusted proxy says)
    bool bodyStreamed = false;

    // Case-insensitive; empty when absent.
    std::string header(std::string_view name) const;
    bool hasParam(std::string_view name) const;
    std::string param(std::string_view name) const;
};

struct HttpResponse;

// Takes a streamed request body piece by piece, on a worker thread, in order; the listener reads
// the next piece only once the last one has been taken, so a transfer holds one piece at a time.
class HttpBodyReceiver {
public:
    virtual ~HttpBodyReceiver() = default;
    // One piece; an answer instead refuses the rest of the body (the connection then closes).
    virtual std::optional<HttpResponse> receive(std::string_view piece) = 0;
    // The whole body has arrived: the request's answer.
    virtual HttpResponse finish() = 0;
    // The body did not arrive whole (cut off, too slow, too large): nothing of it may remain.
    virtual void abandon() = 0;
};

// One answer. A streamed answer has `streamSize` bytes produced in pieces by `nextPiece` (called
// on a worker thread, one piece at a time, so a large file never sits whole in memory); a piece
// that does not come (nullopt) cuts the connection.
struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    HttpFields headers;
    std::function<std::optional<std::string>()> nextPiece;
    uint64_t streamSize = 0;
    bool close = false;
    // To a request whose body is streamed: read the body into this, which gives the real answer.
    std::shared_ptr<HttpBodyReceiver> receiver;

    static HttpResponse json(int status, std::string body);
    static HttpResponse error(int status, std::string_view message);
};

// Percent-decodes a URL path; nullopt on a broken escape.
std::optional<std::string> decodeUrlPath(std::string_view text);
// Splits "a=1&b=x%20y" into decoded pairs ('+' is a space); nullopt on a broken escape.
std::optional<HttpFields> decodeQuery(std::string_view text);
// Percent-encodes everything but unreserved characters and '/'.
std::string encodeUrlPath(std::string_view text);

} // namespace wd::cloud
