/*
 * Runs HTTP requests through libcurl, either many at once on the main loop or one at a time
 * blocking the caller. A started request becomes a heap-allocated transfer that owns its curl
 * handle, buffers and task source. Transfers advance only in beginFrame, which takes finished ones
 * out, fills in their response and completes their task. Downloads write to a temporary file that
 * is renamed into place on success.
 */
#include "platform/cloud/HttpClient.h"

#include "platform/base/AtomicFile.h"
#include "platform/core/Engine.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <strings.h>

namespace wd {

namespace {

// The static initialiser runs once even with several threads. The static functions call this too,
// since they can be used before a client is constructed.
void ensureCurl() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}

// Called by curl once per header line. "Content-Type: text/plain" is stored as name and value
// without the leading blanks; the empty closing line has no colon and is dropped. Returning fewer
// bytes than were given would abort the transfer.
size_t headerLine(char* data, size_t size, size_t count, void* user) {
    auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        headers->clear(); // a new answer (after 100 Continue): keep only the last one's headers
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        headers->emplace_back(line.substr(0, colon), value);
    }
    return size * count;
}

size_t toString(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

size_t toFile(char* data, size_t size, size_t count, void* user) {
    // A short write, as on a full disk, returns a smaller count, and curl then ends the transfer
    // with an error.
    return fwrite(data, 1, size * count, static_cast<FILE*>(user));
}

// Curl keeps pointers to the request body and to the response, so both must stay in place until
// the transfer ends. The returned header list must live as long, and the caller frees it.
curl_slist* configure(CURL* easy, const HttpRequest& r, HttpResponse& response) {
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    // Stops curl from using signals for timeouts, which is unsuitable in a program with threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, r.timeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, r.connectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, headerLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &response.headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, toString);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &response.body);
    if (r.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD") {
        // Without this curl would wait for a body that a HEAD answer does not have.
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        // An empty POST, PUT or PATCH still gets a body of length 0, while a DELETE without a body
        // sends none.
        if (r.method != "DELETE" || !r.body.empty()) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
        }
    }
    // An empty Expect header stops curl from asking for "100 Continue" and waiting before it sends
    // a larger body.
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    for (const auto& [name, value] : r.headers) list = curl_slist_append(list, (name + ": " + value).c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    return list;
}

// A transfer that breaks off after the status line leaves both a status and a network error; one
// that never connected has status 0.
void readOutcome(CURL* easy, int code, HttpResponse& response) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);
    if (code != CURLE_OK) response.networkError = curl_easy_strerror(CURLcode(code));
}

} // namespace

// Names compare without regard to case and the first match wins. An absent header and an empty one
// both give an empty string.
std::string HttpResponse::header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return {};
}

// Owned through unique_ptr so that the addresses given to curl stay valid when the transfer list
// grows or shifts.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    HttpResponse response;
    TaskSource<HttpResponse> source;
    FILE* file = nullptr;
    std::string path, partPath;

    ~Transfer() {
        if (file) fclose(file);
        // A partPath that is still set means the download was not moved into place, so the
        // leftover is deleted.
        if (!partPath.empty()) std::remove(partPath.c_str());
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }
};

HttpClient::HttpClient() {
    ensureCurl();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Handles leave the multi handle before they are freed, and waiting tasks are cancelled rather
    // than left pending. The multi handle goes last.
    for (auto& t : transfers_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        t->source.setCanceled();
    }
    transfers_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Each engine gets one client, created on first use.
HttpClient& HttpClient::forEngine() {
    Engine& engine = Engine::current();
    if (auto* client = engine.findSystem<HttpClient>()) return *client;
    return engine.emplaceSystem<HttpClient>();
}

std::string HttpClient::escape(const std::string& text) {
    ensureCurl();
    char* out = curl_easy_escape(nullptr, text.data(), int(text.size()));
    std::string result = out ? out : "";
    curl_free(out);
    return result;
}

Task<HttpResponse> HttpClient::send(HttpRequest request) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    // The task is taken first because t is empty after the move into start.
    auto task = t->source.task();
    start(std::move(t));
    return task;
}

Task<HttpResponse> HttpClient::download(const std::string& url, const std::string& path, long timeoutSeconds) {
    auto t = std::make_unique<Transfer>();
    t->request.url = url;
    t->request.timeoutSeconds = timeoutSeconds;
    t->path = path;
    auto task = t->source.task();
    std::string error;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && !AtomicFile::ensureDirectory(parent.string(), &error)) {
        t->response.networkError = "Cannot prepare the download folder: " + error;
        t->source.setResult(t->response);
        return task;
    }
    t->partPath = path + ".part";
    t->file = fopen(t->partPath.c_str(), "wb");
    if (!t->file) {
        // Cleared so that the destructor does not delete a file this transfer failed to open.
        t->partPath.clear();
        t->response.networkError = "Cannot write " + path;
        t->source.setResult(t->response);
        return task;
    }
    start(std::move(t));
    return task;
}

void HttpClient::start(std::unique_ptr<Transfer> t) {
    t->easy = curl_easy_init();
    t->headers = configure(t->easy, t->request, t->response);
    curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t.get());
    // Replaces the in-memory body target that configure has set, so downloaded bytes go to the
    // file and response.body stays empty.
    if (t->file) {
        curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, toFile);
        curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, t->file);
    }
    // On failure the task completes at once, and leaving the function destroys the transfer with
    // its handle and any partial file.
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), t->easy) != CURLM_OK) {
        t->response.networkError = "Cannot start the request";
        t->source.setResult(t->response);
        return;
    }
    transfers_.push_back(std::move(t));
}

void HttpClient::finish(Transfer* t, int code) {
    readOutcome(t->easy, code, t->response);
    if (t->file) {
        // Buffered bytes may fail to reach the disk only now, so a good HTTP status alone does not
        // make the download complete.
        bool flushed = fflush(t->file) == 0;
        fclose(t->file);
        t->file = nullptr;
        if (t->response.ok() && flushed) {
            std::error_code ec;
            // The file is closed before the rename, and an existing file at the path is replaced
            // only by a full download. After a 404 the old file stays and the partial one is
            // deleted.
            std::filesystem::rename(t->partPath, t->path, ec);
            if (ec) t->response.networkError = "Cannot store the download: " + ec.message();
            else t->partPath.clear();
        } else if (t->response.ok()) {
            t->response.networkError = "Cannot write " + t->path;
        }
    }
    t->source.setResult(t->response);
}

// Does whatever work is ready without waiting for the network, then handles each finished
// transfer.
void HttpClient::beginFrame() {
    if (transfers_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // The handle and result are copied out first, because removing the handle invalidates msg.
        CURL* easy = msg->easy_handle;
        int code = msg->data.result;
        curl_multi_remove_handle(multi, easy);
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](auto& t) { return t->easy == easy; });
        if (it == transfers_.end()) continue;
        // The transfer leaves the list before its task completes, so code resumed by the result
        // can start another request without disturbing this loop.
        std::unique_ptr<Transfer> done = std::move(*it);
        transfers_.erase(it);
        finish(done.get(), code);
    }
}

size_t HttpClient::activeTransfers() const { return transfers_.size(); }

// Holds the calling thread until the answer or the timeout. It uses its own handle and none of the
// client's transfers, so it needs neither an engine nor beginFrame.
HttpResponse HttpClient::sendBlocking(const HttpRequest& request) {
    ensureCurl();
    HttpResponse response;
    CURL* easy = curl_easy_init();
    curl_slist* list = configure(easy, request, response);
    int code = curl_easy_perform(easy);
    readOutcome(easy, code, response);
    curl_slist_free_all(list);
    curl_easy_cleanup(easy);
    return response;
}

} // namespace wd
