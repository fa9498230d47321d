/*
 * Uploads files and looks up their download URLs over HTTP. Both check first that the cloud is on,
 * because they call the HTTP client directly, and both throw TaskError on failure.
 */
#include "platform/cloud/CloudStorage.h"

namespace wd {

using nlohmann::json;

Task<> CloudStorage::upload(std::string path, std::string bytes, std::string contentType, Metadata metadata) {
    if (!connection_.enabled()) throw TaskError("the cloud is switched off");
    json pairs = json::array();
    // Each pair becomes a two-element array, [["k","v"],...], because a JSON object would sort the
    // keys and merge duplicates.
    for (auto& [k, v] : metadata) pairs.push_back({k, v});
    HttpRequest r = connection_.request(
        "PUT", "/v1/files/" + CloudConnection::encodePath(path) + "?metadata=" + HttpClient::escape(pairs.dump()),
        std::move(bytes));
    // The request builder labels each PUT as JSON; the file's own type replaces that.
    for (auto& [name, value] : r.headers)
        if (name == "Content-Type") value = contentType;
    // Large files need longer: the default 20 seconds becomes 120, while a longer setting is kept.
    // The connect timeout stays as it was.
    r.timeoutSeconds = std::max(r.timeoutSeconds, 120L);
    HttpResponse answer = co_await HttpClient::forEngine().send(std::move(r));
    if (!answer.ok()) throw TaskError(CloudConnection::failureText(answer));
}

Task<std::string> CloudStorage::downloadUrl(std::string path) {
    if (!connection_.enabled()) throw TaskError("the cloud is switched off");
    HttpRequest request = connection_.request("GET", "/v1/file-info/" + CloudConnection::encodePath(path));
    HttpResponse answer = co_await HttpClient::forEngine().send(std::move(request));
    if (!answer.ok()) throw TaskError(CloudConnection::failureText(answer));
    auto body = json::parse(answer.body, nullptr, false);
    if (!body.is_object() || !body.contains("url") || !body["url"].is_string()) throw TaskError("Cloud answered no download URL");
    co_return body["url"].get<std::string>();
}

} // namespace wd
