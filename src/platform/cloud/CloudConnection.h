#pragma once
#include "platform/cloud/HttpClient.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace wd {

// Where the cloud is and who this device is to it. The device token arrives once, with the answer
// that creates the profile; the game keeps it in its preference store and sets it back at start.
struct CloudConnection {
    std::string baseUrl;     // "http://127.0.0.1:PORT"; empty: the cloud is off
    std::string deviceToken; // sent as a bearer token; never logged
    std::function<void(const std::string& userId, const std::string& token)> onDeviceToken;
    long timeoutSeconds = 20;

    bool enabled() const { return !baseUrl.empty(); }
    // "/v1/documents/" + the path with each segment percent-encoded.
    static std::string encodePath(const std::string& path);
    HttpRequest request(const std::string& method, const std::string& target, std::string body = {}) const;
    // The text a failed answer carries: the server's message, or what went wrong on the way.
    static std::string failureText(const HttpResponse& response);
};

} // namespace wd
