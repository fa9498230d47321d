#include "server/cloud/CloudServer.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"
#include "server/cloud/AdminCredential.h"
#include "server/cloud/Database.h"
#include "server/cloud/DeviceRegistry.h"
#include "server/cloud/DocumentService.h"
#include "server/cloud/FileService.h"
#include "server/cloud/HttpDate.h"
#include "server/cloud/RateLimiter.h"
#include "server/cloud/SeasonCloser.h"
#include "server/cloud/Secrets.h"
#include "server/cloud/SettingsService.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace wd::cloud {

using nlohmann::json;

namespace {
constexpr size_t kMaxJsonBody = 256 * 1024;

int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string bearer(const httplib::Request& req) {
    const auto& header = req.get_header_value("Authorization");
    if (header.rfind("Bearer ", 0) != 0) return {};
    return header.substr(7);
}

std::string encodeSegment(const std::string& s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~' || c == '/')
            out += char(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool plainHost(const std::string& host) {
    if (host.empty() || host.size() > 255) return false;
    for (char c : host)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == ':' ||
              c == '-' || c == '[' || c == ']'))
            return false;
    return true;
}

void answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

json parseBody(const httplib::Request& req) {
    if (req.body.size() > kMaxJsonBody) throw ApiError(413, "Request body too large");
    if (req.body.empty()) return json::object();
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) throw ApiError(400, "Body must be a JSON object");
    return body;
}

DocumentPath pathFrom(const httplib::Request& req) {
    std::string error;
    auto p = DocumentPath::parse(req.matches[1].str(), &error);
    if (!p) throw ApiError(400, error);
    return *p;
}
} // namespace

struct CloudServer::Impl {
    ServerOptions options;
    std::unique_ptr<Database> db;
    std::unique_ptr<DeviceRegistry> devices;
    std::unique_ptr<DocumentService> documents;
    std::unique_ptr<FileService> files;
    std::unique_ptr<SettingsService> settings;
    std::unique_ptr<SeasonCloser> closer;
    std::optional<AdminCredential> admin;
    std::unique_ptr<RateLimiter> tokenLimiter, anonLimiter;
    httplib::Server http;
    std::thread thread;
    int port = 0;
    bool running = false;

    Caller callerOf(const httplib::Request& req) {
        Caller c;
        std::string token = bearer(req);
        c.tokenGiven = !token.empty();
        if (c.tokenGiven) c.userId = devices->resolve(token);
        return c;
    }

    void requireAdmin(const httplib::Request& req) {
        if (!admin || !admin->matches(bearer(req))) throw ApiError(401, "Admin credential required");
    }

    // Runs a handler and turns its failures into JSON error answers.
    template <class F>
    httplib::Server::Handler guarded(F f) {
        return [this, f](const httplib::Request& req, httplib::Response& res) {
            try {
                f(req, res);
            } catch (const ApiError& e) {
                answer(res, e.status(), json{{"error", e.what()}});
            } catch (const StorageError& e) {
                Log::error(std::string("wreckdoll-cloud storage: ") + e.what());
                answer(res, 503, json{{"error", "Storage unavailable"}});
            } catch (const json::exception& e) {
                answer(res, 400, json{{"error", std::string("Malformed request: ") + e.what()}});
            } catch (const std::exception& e) {
                Log::error(std::string("wreckdoll-cloud: ") + e.what());
                answer(res, 500, json{{"error", "Internal error"}});
            }
        };
    }

    std::string fileUrl(const httplib::Request& req, const std::string& path) {
        std::string host = req.get_header_value("Host");
        if (!plainHost(host)) host = (options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host) +
                                     ":" + std::to_string(port);
        return "http://" + host + "/files/" + encodeSegment(path);
    }

    void routes() {
        http.new_task_queue = [n = options.threads] { return new httplib::ThreadPool(size_t(n)); };
        http.set_payload_max_length(FileService::kMaxFileBytes + 64 * 1024);
        http.set_keep_alive_max_count(1000);
        http.set_keep_alive_timeout(options.keepAliveSeconds);
        http.set_tcp_nodelay(true); // small JSON answers must not wait for delayed ACKs
        http.set_read_timeout(10, 0);
        http.set_write_timeout(10, 0);

        http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            std::string token = bearer(req);
            std::string key = token.empty() ? "a:" + req.remote_addr : "t:" + Secrets::hash(token);
            RateLimiter& limiter = token.empty() ? *anonLimiter : *tokenLimiter;
            if (!limiter.allow(key)) {
                res.set_header("Retry-After", "1");
                answer(res, 429, json{{"error", "Too many requests"}});
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        http.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", formatHttpDate(unixNow()));
            res.set_header("Cache-Control", "no-store");
        });
        http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (res.body.empty()) {
                json body{{"error", res.status == 404 ? "Not found" : "Request failed"}};
                res.set_content(body.dump(), "application/json");
            }
        });

        http.Get("/v1/ping", guarded([](const httplib::Request&, httplib::Response& res) {
                     answer(res, 200, json{{"ok", true}, {"time", unixNow()}});
                 }));

        http.Get(R"(/v1/documents/(.+))", guarded([this](const httplib::Request& req, httplib::Response& res) {
                     answer(res, 200, documents->get(callerOf(req), pathFrom(req)));
                 }));
        http.Post(R"(/v1/documents/(.+))", guarded([this](const httplib::Request& req, httplib::Response& res) {
                      json body = parseBody(req);
                      answer(res, 200, documents->add(callerOf(req), pathFrom(req), body.value("fields", json::object())));
                  }));
        http.Put(R"(/v1/documents/(.+))", guarded([this](const httplib::Request& req, httplib::Response& res) {
                     json body = parseBody(req);
                     answer(res, 200, documents->set(callerOf(req), pathFrom(req), body.value("fields", json::object())));
                 }));
        http.Patch(R"(/v1/documents/(.+))", guarded([this](const httplib::Request& req, httplib::Response& res) {
                       json body = parseBody(req);
                       answer(res, 200,
                              documents->update(callerOf(req), pathFrom(req), body.value("fields", json::object()),
                                                body.value("transforms", json::array()),
                                                body.value("createIfMissing", false)));
                   }));
        http.Delete(R"(/v1/documents/(.+))", guarded([this](const httplib::Request& req, httplib::Response& res) {
                        answer(res, 200, documents->remove(callerOf(req), pathFrom(req)));
                    }));
        http.Get(R"(/v1/query/(.+))", guarded([this](const httplib::Request& req, httplib::Response& res) {
                     int64_t limit = 0;
                     std::string text = req.get_param_value("limit");
                     if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
                         throw ApiError(400, "limit must be a number");
                     limit = std::stoll(text);
                     answer(res, 200, documents->query(callerOf(req), pathFrom(req), req.get_param_value("orderBy"), limit));
                 }));

        http.Put(R"(/v1/files/(.+))", guarded([this](const httplib::Request& req, httplib::Response& res) {
                     json metadata = json::array();
                     if (req.has_param("metadata")) {
                         metadata = json::parse(req.get_param_value("metadata"), nullptr, false);
                         if (metadata.is_discarded()) throw ApiError(400, "metadata must be JSON");
                     }
                     std::string path = req.matches[1].str();
                     json info = files->put(callerOf(req), path, req.get_header_value("Content-Type"), metadata,
                                            req.body);
                     info["url"] = fileUrl(req, path);
                     answer(res, 200, info);
                 }));
        http.Get(R"(/v1/file-info/(.+))", guarded([this](const httplib::Request& req, httplib::Response& res) {
                     std::string path = req.matches[1].str();
                     json info = files->info(path);
                     info["url"] = fileUrl(req, path);
                     answer(res, 200, info);
                 }));
        http.Get(R"(/files/(.+))", guarded([this](const httplib::Request& req, httplib::Response& res) {
                     auto file = files->read(req.matches[1].str());
                     if (!file) throw ApiError(404, "File not found");
                     res.status = 200;
                     res.set_content(std::move(file->bytes), file->contentType);
                 }));

        http.Get("/v1/settings", guarded([this](const httplib::Request&, httplib::Response& res) {
                     answer(res, 200, settings->settings());
                 }));
        http.Post("/v1/analytics", guarded([this](const httplib::Request& req, httplib::Response& res) {
                      json body = parseBody(req);
                      answer(res, 200, settings->recordEvents(callerOf(req), body.value("events", json::array())));
                  }));
        http.Put("/v1/admin/settings", guarded([this](const httplib::Request& req, httplib::Response& res) {
                     requireAdmin(req);
                     json body = parseBody(req);
                     settings->update(body.value("settings", json::object()));
                     answer(res, 200, settings->settings());
                 }));
        http.Post("/v1/admin/renormalise-ratings", guarded([this](const httplib::Request& req, httplib::Response& res) {
                      requireAdmin(req);
                      answer(res, 200, json{{"changed", documents->renormaliseRatings()}});
                  }));
        http.Post("/v1/admin/close-season", guarded([this](const httplib::Request& req, httplib::Response& res) {
                      requireAdmin(req);
                      auto closed = closer->closeCurrent(unixNow());
                      answer(res, 200, json{{"closed", closed ? json(*closed) : json()}});
                  }));
    }
};

CloudServer::CloudServer(ServerOptions options) : impl_(std::make_unique<Impl>()) { impl_->options = std::move(options); }

CloudServer::~CloudServer() { stop(); }

bool CloudServer::start(std::string* error) {
    auto& m = *impl_;
    try {
        if (m.options.database.empty() && !AtomicFile::ensureDirectory(m.options.dataFolder, error)) return false;
        // SQLite connections are cheap; PostgreSQL's are not, and several processes share its limit.
        int fallback = m.options.database.empty() ? std::min(m.options.threads, 64) : std::min(m.options.threads, 16);
        int connections = m.options.databaseConnections > 0 ? m.options.databaseConnections : fallback;
        m.db = Database::open(m.options.databaseTarget(), size_t(connections));
    } catch (const StorageError& e) {
        if (error) *error = e.what();
        return false;
    }
    m.admin = AdminCredential::load(m.options.dataFolder, error);
    if (!m.admin) return false;
    m.devices = std::make_unique<DeviceRegistry>(*m.db);
    m.documents = std::make_unique<DocumentService>(*m.db);
    m.files = std::make_unique<FileService>(*m.db);
    m.settings = std::make_unique<SettingsService>(*m.db);
    m.closer = std::make_unique<SeasonCloser>(*m.db);
    m.tokenLimiter = std::make_unique<RateLimiter>(m.options.tokenRate, m.options.tokenBurst);
    m.anonLimiter = std::make_unique<RateLimiter>(m.options.anonRate, m.options.anonBurst);
    try {
        m.closer->ensureSeason(unixNow());
        m.closer->closeDue(unixNow());
    } catch (const StorageError& e) {
        if (error) *error = e.what();
        return false;
    }
    m.routes();
    if (m.options.port == 0) m.port = m.http.bind_to_any_port(m.options.host);
    else m.port = m.http.bind_to_port(m.options.host, m.options.port) ? m.options.port : -1;
    if (m.port <= 0) {
        if (error) *error = "cannot listen on " + m.options.host + ":" + std::to_string(m.options.port);
        return false;
    }
    m.thread = std::thread([&m] { m.http.listen_after_bind(); });
    // A stop() that came before the accept loop began would be missed, so wait for it to run.
    while (!m.http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m.running = true;
    if (m.options.seasonTimer) m.closer->startTimer(m.options.seasonCheckSeconds);
    Log::info("wreckdoll-cloud listening on " + baseUrl() + " with " + m.db->description() + ", admin credential from " +
              m.admin->source());
    return true;
}

void CloudServer::stop() {
    auto& m = *impl_;
    if (!m.running) return;
    m.running = false;
    if (m.closer) m.closer->stopTimer();
    m.http.stop();
    if (m.thread.joinable()) m.thread.join();
}

void CloudServer::wait() {
    while (impl_->running && impl_->http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

int CloudServer::port() const { return impl_->port; }

std::string CloudServer::baseUrl() const {
    const std::string& host = impl_->options.host == "0.0.0.0" ? std::string("127.0.0.1") : impl_->options.host;
    bool v6 = host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(impl_->port);
}

Database& CloudServer::database() { return *impl_->db; }
SeasonCloser& CloudServer::seasonCloser() { return *impl_->closer; }

} // namespace wd::cloud
