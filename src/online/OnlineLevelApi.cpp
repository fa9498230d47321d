/*
 * Turns online-level requests into HTTP calls under /v1/levels, and their JSON answers into
 * snapshots and small structs. A request goes out through send, its answer is checked by parsed,
 * and the documents in it pass through SnapshotOf. Failures are thrown as wd::TaskError inside the
 * coroutines, so a caller meets them as a failed task. Nothing is remembered here between calls.
 */
#include "online/OnlineLevelApi.h"

#include "online/OnlineLevelData.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/HttpClient.h"

namespace {

using nlohmann::json;

// With the cloud switched off this still answers with a response, one that carries a networkError,
// so callers handle that case in parsed like a failed request.
wd::Task<wd::HttpResponse> send(const std::string& method, const std::string& target, const json& body = json()) {
    wd::CloudConnection& connection = wd::Cloud::connection();
    if (!connection.enabled()) {
        wd::HttpResponse off;
        off.networkError = "the cloud is switched off";
        return wd::Task<wd::HttpResponse>::fromResult(off);
    }
    // A null body is sent as empty text, while json::object() is sent as "{}", which is how the
    // claim request posts JSON without fields.
    return wd::HttpClient::forEngine().send(connection.request(method, target, body.is_null() ? "" : body.dump()));
}

json parsed(const wd::HttpResponse& r) {
    if (!r.ok()) throw wd::TaskError(wd::CloudConnection::failureText(r));
    // Told not to throw, json::parse returns a discarded value for bad text. That is no object, so
    // one test rejects broken JSON as well as arrays and bare values.
    json body = json::parse(r.body, nullptr, false);
    if (!body.is_object()) throw wd::TaskError("Cloud answered something that is not JSON");
    return body;
}

int64_t secondsOf(const json& timestamp) { return wd::Timestamp::fromJson(timestamp).value_or(wd::Timestamp{}).seconds; }

// Checks the id before it becomes part of a URL path: "ab-1" with "/claim" gives
// "/v1/levels/ab-1/claim", while an id with a slash or dot throws.
std::string levelTarget(const std::string& id, const std::string& rest = "") {
    if (!OnlineLevelData::IsValidDocumentId(id)) throw wd::TaskError("Not a level id: " + id);
    return "/v1/levels/" + wd::HttpClient::escape(id) + rest;
}

} // namespace

wd::DocumentSnapshot OnlineLevelApi::SnapshotOf(const json& document) {
    if (!document.is_object()) return {};
    const std::string id = document.value("id", std::string());
    const std::string path = document.value("path", OnlineLevelData::DocumentPath(id));
    // An answer without "exists" counts as an existing document. One marked as gone keeps its
    // path, so the caller can still tell which level it was.
    if (!document.value("exists", true)) return wd::DocumentSnapshot(path, false, json::object());
    return wd::DocumentSnapshot(path, true, document.value("fields", json::object()));
}

wd::Task<OnlineLevelApi::Page> OnlineLevelApi::List(std::string list, std::string query, std::string after, int limit) {
    std::string target = "/v1/levels?list=" + wd::HttpClient::escape(list) + "&limit=" + std::to_string(limit);
    if (!query.empty()) target += "&q=" + wd::HttpClient::escape(query);
    if (!after.empty()) target += "&after=" + wd::HttpClient::escape(after);
    wd::HttpResponse answer = co_await send("GET", target);
    json body = parsed(answer);
    Page page;
    for (const json& d : body.value("documents", json::array())) page.documents.push_back(SnapshotOf(d));
    // A missing or non-string "next" leaves page.next empty, which callers read as the last page.
    if (body.contains("next") && body["next"].is_string()) page.next = body["next"].get<std::string>();
    co_return page;
}

wd::Task<std::vector<wd::DocumentSnapshot>> OnlineLevelApi::Lookup(std::vector<std::string> ids) {
    std::vector<wd::DocumentSnapshot> found;
    // Sends at most MaxLookup ids per request, one request after the other, so results keep the
    // order of `ids`. With 120 ids the chunks start at 0, 50 and 100 and hold 50, 50 and 20. An
    // empty list sends nothing, and one failed chunk fails the whole lookup.
    for (size_t from = 0; from < ids.size(); from += MaxLookup) {
        json chunk = json::array();
        for (size_t i = from; i < ids.size() && i < from + MaxLookup; ++i) chunk.push_back(ids[i]);
        json request = json::object();
        request["ids"] = std::move(chunk);
        wd::HttpResponse answer = co_await send("POST", "/v1/levels/lookup", request);
        json body = parsed(answer);
        for (const json& d : body.value("documents", json::array())) found.push_back(SnapshotOf(d));
    }
    co_return found;
}

wd::Task<OnlineLevelApi::LevelState> OnlineLevelApi::Get(std::string id) {
    wd::HttpResponse answer = co_await send("GET", levelTarget(id));
    json body = parsed(answer);
    LevelState state;
    state.level = SnapshotOf(body);
    state.myVote = body.value("myVote", 0);
    // Ownership is read from the presence of the claim object; without it the claim fields keep
    // their defaults.
    if (body.contains("claim") && body["claim"].is_object()) {
        state.isOwn = true;
        state.claimableAt = secondsOf(body["claim"].value("claimableAt", json()));
        state.claimed = body["claim"].value("claimed", false);
    }
    co_return state;
}

wd::Task<OnlineLevelApi::Claim> OnlineLevelApi::ClaimCoins(std::string id) {
    const std::string target = levelTarget(id, "/claim");
    wd::HttpResponse r = co_await send("POST", target, json::object());
    Claim claim;
    // Has to come before parsed, which would turn this status into a thrown error instead of a
    // "too early" answer.
    if (r.answered() && r.status == 409) {
        claim.tooEarly = true;
        co_return claim;
    }
    json body = parsed(r);
    claim.paid = body.value("paid", false);
    claim.coins = body.value("coins", int64_t(0));
    co_return claim;
}

wd::Task<bool> OnlineLevelApi::Report(std::string id, std::string reason) {
    json request = json::object();
    request["reason"] = reason;
    wd::HttpResponse answer = co_await send("POST", levelTarget(id, "/report"), request);
    json body = parsed(answer);
    co_return body.value("hidden", false);
}
