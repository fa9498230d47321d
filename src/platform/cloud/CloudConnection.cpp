/*
 * Builds the HTTP requests for the cloud from the connection's address, token and timeout, and
 * turns a failed answer into one line of text for the caller's error.
 */
#include "platform/cloud/CloudConnection.h"

namespace wd {

// Escapes segment by segment so that the slashes survive as separators. Only the encoded path is
// returned; callers put the route in front.
std::string CloudConnection::encodePath(const std::string& path) {
    std::string out;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        out += HttpClient::escape(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}

HttpRequest CloudConnection::request(const std::string& method, const std::string& target, std::string body) const {
    HttpRequest r;
    r.method = method;
    r.url = baseUrl + target;
    r.body = std::move(body);
    r.timeoutSeconds = timeoutSeconds;
    // Connecting may take at most 10 seconds of the total: a timeout of 20 gives 10, a timeout of
    // 5 gives 5.
    r.connectTimeoutSeconds = std::min(timeoutSeconds, 10L);
    if (!r.body.empty() || method == "POST" || method == "PUT" || method == "PATCH")
        r.headers.emplace_back("Content-Type", "application/json");
    if (!deviceToken.empty()) r.headers.emplace_back("Authorization", "Bearer " + deviceToken);
    return r;
}

std::string CloudConnection::failureText(const HttpResponse& response) {
    if (!response.networkError.empty()) return "Cloud unreachable: " + response.networkError;
    // With exceptions off, a body that is not JSON parses to a discarded value, which is no
    // object, so the status line below is used.
    auto body = nlohmann::json::parse(response.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string()) return body["error"].get<std::string>();
    return "Cloud answered HTTP " + std::to_string(response.status);
}

} // namespace wd
