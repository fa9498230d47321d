/*
 * Runs document operations as coroutines: each builds a JSON body and a target, awaits the HTTP
 * answer, and throws TaskError when it failed. Documents that come back pass through one step that
 * stores them in the local cache, if there is one, and wraps them as snapshots. Reads fall back to
 * that cache when no answer arrives, or use it alone when asked to. Queries are cached as lists of
 * paths, with the documents kept separately.
 */
#include "platform/cloud/CloudDatabase.h"

namespace wd {

using nlohmann::json;

namespace {
// The limit is part of the key, so the first 10 and the first 20 of the same ordering are cached
// as separate lists, such as "levels|likes|20".
std::string queryKey(const std::string& collection, const std::string& orderBy, int limit) {
    return collection + "|" + orderBy + "|" + std::to_string(limit);
}

// Parses without exceptions, so a malformed body and a JSON value that is not an object both end
// in the same TaskError.
json parsed(const HttpResponse& r) {
    auto body = json::parse(r.body, nullptr, false);
    if (!body.is_object()) throw TaskError("Cloud answered something that is not JSON");
    return body;
}
} // namespace

// Not a coroutine: the request is built from the references before this returns, so they need not
// outlive the call.
Task<HttpResponse> CloudDatabase::send(const std::string& method, const std::string& target, const json& body) {
    if (!connection_.enabled()) {
        HttpResponse off;
        // Reported as a network error, so failureText yields "Cloud unreachable: the cloud is
        // switched off" and callers need no separate check.
        off.networkError = "the cloud is switched off";
        return Task<HttpResponse>::fromResult(off);
    }
    // A null body means no body at all; GET and DELETE pass json() for this.
    return HttpClient::forEngine().send(connection_.request(method, target, body.is_null() ? "" : body.dump()));
}

// Takes path and fields from the server's answer, not from what was sent, so the cache also holds
// what the server computed, such as transformed values. Other members of the answer, such as a
// token, are not cached.
DocumentSnapshot CloudDatabase::remember(const json& document) {
    std::string path = document.value("path", "");
    json fields = document.value("fields", json::object());
    if (cache_) cache_->putDocument(path, true, fields);
    return DocumentSnapshot(path, true, fields);
}

std::optional<DocumentSnapshot> CloudDatabase::cachedDocument(const std::string& path) {
    if (!cache_) return std::nullopt;
    auto entry = cache_->document(path);
    if (!entry) return std::nullopt;
    // The entry may record that the document does not exist; callers get that as a snapshot, not
    // as a cache miss.
    return DocumentSnapshot(path, entry->exists, entry->fields, true);
}

// Rebuilds the result from the stored paths, so a document read or changed since the query shows
// its newer cached fields. The order is still that of the stored list.
std::optional<std::vector<DocumentSnapshot>> CloudDatabase::cachedQuery(const std::string& key) {
    if (!cache_) return std::nullopt;
    auto paths = cache_->query(key);
    if (!paths) return std::nullopt;
    std::vector<DocumentSnapshot> out;
    for (const auto& p : *paths) {
        auto doc = cachedDocument(p);
        // Documents deleted since, or absent from the cache, are skipped, so the result can be
        // shorter than the stored list.
        if (doc && doc->exists()) out.push_back(*doc);
    }
    return out;
}

// Parameters are taken by value because the coroutine must own them while it is suspended.
Task<std::string> CloudDatabase::add(std::string collection, json fields) {
    // Bodies and targets are built before co_await: GCC keeps no array temporaries across a suspension.
    json request{{"fields", std::move(fields)}};
    std::string target = "/v1/documents/" + CloudConnection::encodePath(collection);
    HttpResponse r = co_await send("POST", target, request);
    if (!r.ok()) throw TaskError(CloudConnection::failureText(r));
    json body = parsed(r);
    remember(body);
    std::string id = body.value("id", std::string());
    if (body.contains("token") && body["token"].is_string()) {
        // Stored before the callback runs, so a request started from the callback already carries
        // the new token.
        connection_.deviceToken = body["token"].get<std::string>();
        if (connection_.onDeviceToken) connection_.onDeviceToken(id, connection_.deviceToken);
    }
    co_return id;
}

Task<> CloudDatabase::set(std::string path, json fields) {
    json request{{"fields", std::move(fields)}};
    std::string target = "/v1/documents/" + CloudConnection::encodePath(path);
    HttpResponse r = co_await send("PUT", target, request);
    if (!r.ok()) throw TaskError(CloudConnection::failureText(r));
    remember(parsed(r));
}

Task<> CloudDatabase::update(std::string path, json fields) {
    json request{{"fields", std::move(fields)}};
    std::string target = "/v1/documents/" + CloudConnection::encodePath(path);
    HttpResponse r = co_await send("PATCH", target, request);
    if (!r.ok()) throw TaskError(CloudConnection::failureText(r));
    remember(parsed(r));
}

Task<DocumentSnapshot> CloudDatabase::transform(std::string path, std::vector<FieldTransform> transforms, bool createIfMissing,
                                                json fields) {
    // The specs go out in the given order, and in the same request as the plain fields.
    json list = json::array();
    for (const auto& t : transforms) list.push_back(t.spec);
    json request{{"fields", std::move(fields)}, {"transforms", list}, {"createIfMissing", createIfMissing}};
    std::string target = "/v1/documents/" + CloudConnection::encodePath(path);
    HttpResponse r = co_await send("PATCH", target, request);
    if (!r.ok()) throw TaskError(CloudConnection::failureText(r));
    co_return remember(parsed(r));
}

Task<> CloudDatabase::remove(std::string path) {
    std::string target = "/v1/documents/" + CloudConnection::encodePath(path);
    HttpResponse r = co_await send("DELETE", target, json());
    if (!r.ok()) throw TaskError(CloudConnection::failureText(r));
    // Records the absence instead of dropping the entry, so a later cache read can answer that the
    // document is gone. It runs only after the server has confirmed.
    if (cache_) cache_->putDocument(path, false, json::object());
}

Task<DocumentSnapshot> CloudDatabase::get(std::string path, ReadSource source) {
    if (source == ReadSource::Cache) {
        auto cached = cachedDocument(path);
        if (!cached) throw TaskError("Failed to get document from cache: " + path);
        co_return *cached;
    }
    std::string target = "/v1/documents/" + CloudConnection::encodePath(path);
    HttpResponse r = co_await send("GET", target, json());
    if (!r.answered()) {
        // Offline: the default source answers from the cache when it can.
        if (auto cached = cachedDocument(path)) co_return *cached;
        throw TaskError(CloudConnection::failureText(r));
    }
    // A missing document is a normal answer, not an error: the caller gets a snapshot with
    // exists() false. This must come before the ok() check, which would throw.
    if (r.status == 404) {
        if (cache_) cache_->putDocument(path, false, json::object());
        co_return DocumentSnapshot(path, false, json::object());
    }
    if (!r.ok()) throw TaskError(CloudConnection::failureText(r));
    co_return remember(parsed(r));
}

Task<std::vector<DocumentSnapshot>> CloudDatabase::query(std::string collection, std::string orderBy, int limit,
                                                         ReadSource source) {
    std::string key = queryKey(collection, orderBy, limit);
    if (source == ReadSource::Cache) {
        auto cached = cachedQuery(key);
        if (!cached) throw TaskError("Failed to get query from cache: " + collection);
        co_return *cached;
    }
    std::string target = "/v1/query/" + CloudConnection::encodePath(collection) + "?orderBy=" + HttpClient::escape(orderBy) +
                         "&limit=" + std::to_string(limit);
    HttpResponse r = co_await send("GET", target, json());
    if (!r.answered()) {
        if (auto cached = cachedQuery(key)) co_return *cached;
        throw TaskError(CloudConnection::failureText(r));
    }
    // An error the server did answer with is thrown; the cache stands in only for a missing
    // answer.
    if (!r.ok()) throw TaskError(CloudConnection::failureText(r));
    json body = parsed(r);
    std::vector<DocumentSnapshot> out;
    std::vector<std::string> paths;
    json documents = body.contains("documents") ? body["documents"] : json::array();
    for (const auto& d : documents) {
        out.push_back(remember(d));
        paths.push_back(out.back().path());
    }
    // The list is stored after its documents, so an exception in the loop leaves the previously
    // cached list in place.
    if (cache_) cache_->putQuery(key, paths);
    co_return out;
}

} // namespace wd
