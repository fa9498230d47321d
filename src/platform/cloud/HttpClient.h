#pragma once
#include "platform/core/EngineSystem.h"
#include "platform/core/Task.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wd {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    long timeoutSeconds = 30;
    long connectTimeoutSeconds = 10;
};

struct HttpResponse {
    int status = 0;           // 0 when no answer arrived
    std::string networkError; // set when the transfer itself failed
    std::string body;         // empty for downloads into a file
    std::vector<std::pair<std::string, std::string>> headers;

    bool answered() const { return networkError.empty() && status > 0; }
    bool ok() const { return answered() && status >= 200 && status < 300; }
    // The first header of that name, compared without case; empty when absent.
    std::string header(const std::string& name) const;
};

// Asynchronous HTTP on libcurl's multi interface. Transfers run inside `beginFrame` (the engine
// polls it once a frame, on the main thread), so completions need no lock; each request's task
// completes with the response, network failures included (see `networkError`).
class HttpClient : public EngineSystem {
public:
    HttpClient();
    ~HttpClient() override; // cancels the transfers still running
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client of the current engine, created and registered on first use.
    static HttpClient& forEngine();

    Task<HttpResponse> send(HttpRequest request);
    // GET `url` straight into the file at `path` (folders created). The file appears only when the
    // answer was a success: it is written beside and renamed into place, so a failed download
    // never leaves a partial file nor destroys an older one.
    Task<HttpResponse> download(const std::string& url, const std::string& path, long timeoutSeconds = 120);

    // One request that blocks the calling thread until it is answered or times out.
    static HttpResponse sendBlocking(const HttpRequest& request);

    size_t activeTransfers() const;
    void beginFrame() override;
    int order() const override { return -100; }

    // Percent-encodes one path segment or query value.
    static std::string escape(const std::string& text);

private:
    struct Transfer;
    void start(std::unique_ptr<Transfer> transfer);
    void finish(Transfer* transfer, int code);

    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

} // namespace wd
