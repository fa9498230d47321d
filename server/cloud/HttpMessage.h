#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wd::cloud {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

// One request as the routes see it: the path and query already percent-decoded, the body whole
// (the listener has bounded it before reading it).
struct HttpRequest {
    std::string method;
    std::string path;
    HttpFields query;
    HttpFields headers;
    std::string body;
    std::string peerAddress;   // the socket's peer
    std::string clientAddress; // the player's address (the peer, or what a trusted proxy says)

    // Case-insensitive; empty when absent.
    std::string header(std::string_view name) const;
    bool hasParam(std::string_view name) const;
    std::string param(std::string_view name) const;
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
