/*
 * Runs the HTTP side of the cloud service: it builds the services on one database, matches
 * requests against a table of routes and turns results and exceptions into answers. `start` opens
 * the storage, then builds the services and the table, and opens the listener last. The listener
 * enters through two callbacks: `checkHead` sets the body's limits before it is read, and `handle`
 * identifies the caller and runs the route. The routes use the services through the shared `Impl`,
 * so these have to be in place before the listener starts and stay until it has stopped.
 */
#include "server/cloud/CloudServer.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/Log.h"
#include "server/cloud/AdminCredential.h"
#include "server/cloud/DataFolder.h"
#include "server/cloud/Database.h"
#include "server/cloud/DeviceRegistry.h"
#include "server/cloud/DocumentService.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/FileService.h"
#include "server/cloud/Housekeeping.h"
#include "server/cloud/HttpListener.h"
#include "server/cloud/JsonDepth.h"
#include "server/cloud/LevelFolder.h"
#include "server/cloud/LevelLists.h"
#include "server/cloud/LevelService.h"
#include "server/cloud/LevelNames.h"
#include "server/cloud/QuotaAddress.h"
#include "server/cloud/QuotaError.h"
#include "server/cloud/RateLimiter.h"
#include "server/cloud/ReplayFolder.h"
#include "server/cloud/RunQueue.h"
#include "server/cloud/SeasonCloser.h"
#include "server/cloud/Secrets.h"
#include "server/cloud/SettingsService.h"
#include "server/cloud/UsageReport.h"
#include "server/cloud/AnalyticsReport.h"

#include <chrono>
#include <thread>

namespace wd::cloud {

using nlohmann::json;

namespace {
// Applied twice: as the listener's limit in `checkHead` and again in `parseBody`.
constexpr size_t kMaxJsonBody = 256 * 1024;
// The game's documents nest a few levels; anything deeper is refused before it is parsed.
constexpr int kMaxJsonDepth = 32;

// The scheme is matched exactly, case and space included. Another scheme, a missing header and
// "Bearer " with nothing behind it all give an empty string, which the callers take as no token.
std::string bearer(const HttpRequest& req) {
    std::string header = req.header("Authorization");
    if (header.rfind("Bearer ", 0) != 0) return {};
    return header.substr(7);
}

// The host is copied into URLs that go back to the client, so just the characters of names, IP
// addresses and ports pass: "localhost:8080" and "[::1]:8080" do, while a slash, a space or an "@"
// does not.
bool plainHost(const std::string& host) {
    if (host.empty() || host.size() > 255) return false;
    for (char c : host)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == ':' || c == '-' ||
              c == '[' || c == ']'))
            return false;
    return true;
}

HttpResponse answer(int status, const json& body) { return HttpResponse::json(status, body.dump()); }

// The body's length when the request announces it (a chunked body announces none).
std::optional<uint64_t> announcedLength(const HttpRequest& req) {
    std::string text = req.header("Content-Length");
    // At most 18 digits fit into 64 bits, so `stoull` cannot overflow and throw. A malformed
    // length is treated like one that was not announced.
    if (!req.header("Transfer-Encoding").empty() || text.empty() || text.size() > 18 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoull(text);
}

// `what` names the input in the client's message, as in "metadata must be JSON". The parse itself
// does not throw; a discarded value marks the failure.
json parseJson(const std::string& text, const char* what) {
    if (!jsonDepthWithin(text, kMaxJsonDepth)) throw ApiError(400, std::string(what) + " nested too deeply");
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded()) throw ApiError(400, std::string(what) + " must be JSON");
    return value;
}

// An empty body counts as an empty object, so routes fall back to their defaults for absent
// fields. Arrays and plain values are refused here because the routes look fields up by name,
// which needs an object.
json parseBody(const HttpRequest& req) {
    if (req.body.size() > kMaxJsonBody) throw ApiError(413, "Request body too large");
    if (req.body.empty()) return json::object();
    json body = parseJson(req.body, "Body");
    if (!body.is_object()) throw ApiError(400, "Body must be a JSON object");
    return body;
}

DocumentPath pathFrom(const std::string& text) {
    std::string error;
    auto p = DocumentPath::parse(text, &error);
    if (!p) throw ApiError(400, error);
    return *p;
}

// Runs a route's work and turns what it throws into the answer the client gets.
template <class Work>
HttpResponse guarded(Work&& work) {
    // The order of the handlers matters: `ApiError` and `json::exception` are both kinds of
    // `std::exception`, so the general handler has to come last or their own statuses would turn
    // into 500. For storage and unexpected errors the details go to the log and the client gets a
    // fixed message.
    try {
        return work();
    } catch (const QuotaError& e) {
        HttpResponse r = answer(e.status(), json{{"error", e.what()}, {"quota", e.quota()}, {"limit", e.limit()}});
        // The header is left out when waiting has no known length, that is, when the error gives
        // no positive number of seconds.
        if (e.retryAfterSeconds() > 0) r.headers.emplace_back("Retry-After", std::to_string(e.retryAfterSeconds()));
        return r;
    } catch (const ApiError& e) {
        return HttpResponse::error(e.status(), e.what());
    } catch (const StorageError& e) {
        Log::error(std::string("wreckdoll-cloud storage: ") + e.what());
        return HttpResponse::error(503, "Storage unavailable");
    } catch (const json::exception& e) {
        return HttpResponse::error(400, std::string("Malformed request: ") + e.what());
    } catch (const std::exception& e) {
        Log::error(std::string("wreckdoll-cloud: ") + e.what());
        return HttpResponse::error(500, "Internal error");
    }
}

// A file upload's body, stored as it arrives; the file exists once the whole body is in.
class UploadReceiver : public HttpBodyReceiver {
public:
    // Owns the upload until it is finished or abandoned. `answer` is kept for later, as it reads
    // the stored file's information and so must run after the commit.
    UploadReceiver(std::unique_ptr<FileUpload> upload, std::function<HttpResponse()> answer)
        : upload_(std::move(upload)), answer_(std::move(answer)) {}

    // Nothing returned means the piece was stored and the upload goes on. A throw from `append`
    // comes back from `guarded` as an error response; the empty response stands for success, which
    // relies on its status being 200.
    std::optional<HttpResponse> receive(std::string_view piece) override {
        std::optional<HttpResponse> refusal;
        HttpResponse r = guarded([&] {
            upload_->append(piece);
            return HttpResponse{};
        });
        if (r.status != 200) refusal = std::move(r);
        return refusal;
    }
    HttpResponse finish() override {
        // Commit and answer share one guard, so a failure in either reaches the client as an error
        // response.
        return guarded([&] {
            upload_->commit();
            return answer_();
        });
    }
    void abandon() override { upload_->abandon(); }

private:
    std::unique_ptr<FileUpload> upload_;
    std::function<HttpResponse()> answer_;
};

// One request on its way through a route: what it asked and who asked.
struct Call {
    // Borrowed from the listener for the length of the route's run; work that continues later must
    // copy what it needs.
    HttpRequest& req;
    std::string rest; // the path after the route's prefix
    Caller caller;
};

// "ID/ACTION" of a level route: the id and the action.
std::pair<std::string, std::string> levelAction(const std::string& rest) {
    // Split at the first slash: "abc/report" gives "abc" and "report", "abc" gives an empty
    // action, and "abc/report/x" gives the action "report/x", which no route knows.
    auto slash = rest.find('/');
    if (slash == std::string::npos) return {rest, ""};
    return {rest.substr(0, slash), rest.substr(slash + 1)};
}

// A whole-number query parameter of an admin request, `fallback` when absent.
int64_t numberParam(const Call& c, std::string_view name, int64_t fallback) {
    if (!c.req.hasParam(name)) return fallback;
    std::string text = c.req.param(name);
    // A parameter that is present but empty is an error, not the fallback. Digits alone are
    // accepted, so a minus sign is refused, and six of them limit the value to 999999.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        throw ApiError(400, std::string(name) + " must be a number");
    return std::stoll(text);
}

// `path` must not be empty, because `handle` looks at its last character. Both pointers are
// borrowed; the table fills them with string literals, which live as long as the program.
struct Route {
    const char* method;
    const char* path; // exact, or a prefix when it ends in '/'
    std::function<HttpResponse(Call&)> run;
};
} // namespace

// Members are destroyed in reverse order, so the listener goes first and the database outlives the
// services that were built with a reference to it. Keep `db` above them and `http` below them when
// adding members.
struct CloudServer::Impl {
    ServerOptions options;
    std::unique_ptr<Database> db;
    std::unique_ptr<DeviceRegistry> devices;
    std::unique_ptr<DocumentService> documents;
    std::unique_ptr<RunQueue> runs;
    std::unique_ptr<FileService> files;
    std::unique_ptr<LevelLists> levelLists;
    std::unique_ptr<LevelService> levels;
    std::unique_ptr<SettingsService> settings;
    std::unique_ptr<SeasonCloser> closer;
    std::unique_ptr<Housekeeping> housekeeping;
    std::optional<AdminCredential> admin;
    // One counts requests by device, the other by address; the "d:" and "a:" in front of the keys
    // say which.
    std::unique_ptr<RateLimiter> tokenLimiter, anonLimiter;
    std::vector<Route> table;
    std::unique_ptr<HttpListener> http;
    int port = 0;
    // Atomic because `wait` polls it while `stop` may clear it from another thread.
    std::atomic<bool> running{false};

    // Without a loaded credential the answer is a refusal as well. The admin routes call this
    // before they look at their parameters or body, so a caller without the credential learns
    // nothing about what was wrong with those.
    void requireAdmin(const HttpRequest& req) {
        if (!admin || !admin->matches(bearer(req))) throw ApiError(401, "Admin credential required");
    }

    // The request's own Host is preferred, so the URL uses the name under which the client reached
    // the server. The fallback is the configured host with the port, where an IPv6 address needs
    // brackets: "::1" and 8080 give "[::1]:8080".
    std::string fileUrl(const HttpRequest& req, const std::string& path) {
        std::string host = req.header("Host");
        if (!plainHost(host))
            host = (options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host) + ":" +
                   std::to_string(port);
        return "http://" + host + "/files/" + encodeUrlPath(path);
    }

    // Stores the request's body as the file at `path` (piece by piece as it arrives when streamed);
    // the answer is the file's information with its URL and the fields of `extra`.
    HttpResponse receiveFile(Call& c, const std::string& path, json extra) {
        json metadata = json::array();
        // Parsed before the upload begins, so bad metadata is refused while there is no upload to
        // undo.
        if (c.req.hasParam("metadata")) metadata = parseJson(c.req.param("metadata"), "metadata");
        auto upload = files->beginUpload(c.caller, path, c.req.header("Content-Type"), metadata, announcedLength(c.req));
        // Holds its own copies of the path, the URL and the extra fields: for a streamed body it
        // runs after this method has returned, when `c` is gone.
        auto uploaded = [this, path, url = fileUrl(c.req, path), extra = std::move(extra)] {
            json info = files->info(path);
            info["url"] = url;
            // Fields of `extra` win over fields of the same name; a shared replay adds its code
            // this way.
            info.update(extra);
            return answer(200, info);
        };
        if (!c.req.bodyStreamed) {
            upload->append(c.req.body);
            upload->commit();
            return uploaded();
        }
        // This response has no answer in it yet, just the receiver; the client's answer comes from
        // its `finish`.
        HttpResponse r;
        r.receiver = std::make_shared<UploadReceiver>(std::move(upload), std::move(uploaded));
        return r;
    }

    // Requests without a token are limited by address before their body is read.
    std::optional<HttpResponse> checkHead(const HttpRequest& head, HttpBodyPlan& plan) {
        // These two conditions have to match the routes that call `receiveFile`. An upload route
        // missing here would get the small JSON limit and an unstreamed body.
        bool upload = (head.method == "PUT" && head.path.rfind("/v1/files/", 0) == 0) ||
                      (head.method == "POST" && head.path == "/v1/replays");
        plan.limit = upload ? FileService::kMaxFileBytes : kMaxJsonBody;
        plan.streamed = upload; // a file goes to the database piece by piece as it arrives
        plan.pieceBytes = FileService::kPieceBytes;
        // Requests with a token pass here and are counted in `handle`, once it is known whether
        // the token belongs to a device. Requests without one are counted here and not again
        // there.
        if (bearer(head).empty() && !anonLimiter->allow("a:" + head.clientAddress)) return tooMany();
        return std::nullopt;
    }

    static HttpResponse tooMany() {
        HttpResponse r = HttpResponse::error(429, "Too many requests");
        r.headers.emplace_back("Retry-After", "1");
        return r;
    }

    HttpResponse handle(HttpRequest& req) {
        return guarded([&] {
            for (const Route& route : table) {
                // A known path with the wrong method finds no route and ends in the same 404 as an
                // unknown path.
                if (req.method != route.method) continue;
                std::string_view pattern(route.path);
                bool prefix = pattern.back() == '/';
                // A prefix needs at least one more character: "/v1/runs/42" matches "/v1/runs/"
                // and leaves "42" as the rest, while "/v1/runs/" alone does not match.
                if (prefix ? req.path.size() <= pattern.size() || req.path.compare(0, pattern.size(), pattern) != 0
                           : req.path != pattern)
                    continue;
                Call call{req, prefix ? req.path.substr(pattern.size()) : std::string(), Caller{}};
                call.caller.address = quotaAddress(req.clientAddress);
                std::string token = bearer(req);
                call.caller.tokenGiven = !token.empty();
                if (call.caller.tokenGiven) {
                    // An admin credential arrives in the same header, so it is looked up as a
                    // device token too; if no device has it, the request counts against its
                    // address.
                    call.caller.userId = devices->resolve(token);
                    // A valid token is limited per device, anything else per address.
                    bool allowed = call.caller.userId ? tokenLimiter->allow("d:" + *call.caller.userId)
                                                      : anonLimiter->allow("a:" + req.clientAddress);
                    if (!allowed) return tooMany();
                }
                return route.run(call);
            }
            return HttpResponse::error(404, "Not found");
        });
    }

    void routes() {
        auto doc = [](Call& c) { return pathFrom(c.rest); };
        // The first match wins, so the exact "/v1/levels/lookup" has to stand before the POST
        // prefix "/v1/levels/". Behind it, "lookup" would be read as a level id without an action
        // and answered with 404.
        table = {
            {"GET", "/v1/ping",
             [this](Call&) {
                 // The time is the season closer's, whose clock can be set off from the machine's
                 // by an option.
                 return answer(200, json{{"ok", true}, {"time", closer->now()}});
             }},
            {"GET", "/v1/documents/", [this, doc](Call& c) { return answer(200, documents->get(c.caller, doc(c))); }},
            {"POST", "/v1/documents/",
             [this, doc](Call& c) {
                 json body = parseBody(c.req);
                 return answer(200, documents->add(c.caller, doc(c), body.value("fields", json::object())));
             }},
            {"PUT", "/v1/documents/",
             [this, doc](Call& c) {
                 json body = parseBody(c.req);
                 return answer(200, documents->set(c.caller, doc(c), body.value("fields", json::object())));
             }},
            {"PATCH", "/v1/documents/",
             [this, doc](Call& c) {
                 json body = parseBody(c.req);
                 // Each part may be left out. A `createIfMissing` that is not a boolean makes the
                 // JSON library throw, which `guarded` answers with 400.
                 return answer(200,
                               documents->update(c.caller, doc(c), body.value("fields", json::object()),
                                                 body.value("transforms", json::array()), body.value("createIfMissing", false)));
             }},
            {"DELETE", "/v1/documents/", [this, doc](Call& c) { return answer(200, documents->remove(c.caller, doc(c))); }},
            {"GET", "/v1/query/",
             [this, doc](Call& c) {
                 std::string text = c.req.param("limit");
                 // The limit is required here, so an absent one is refused instead of replaced as
                 // in `numberParam`.
                 if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
                     throw ApiError(400, "limit must be a number");
                 return answer(200, documents->query(c.caller, doc(c), c.req.param("orderBy"), std::stoll(text)));
             }},
            {"GET", "/v1/standing/",
             [this, doc](Call& c) {
                 std::string user = c.req.param("user");
                 if (user.empty() || user.size() > 64) throw ApiError(400, "Name the player: user=ID");
                 return answer(200, documents->standing(doc(c), user, numberParam(c, "around", 0)));
             }},
            {"PUT", "/v1/files/", [this](Call& c) { return receiveFile(c, c.rest, json::object()); }},
            // A replay to share: the server picks its code, which the answer carries.
            {"POST", "/v1/replays",
             [this](Call& c) {
                 // The code is drawn before the upload begins because the file's path is made from
                 // it.
                 std::string code = ReplayFolder::newCode();
                 return receiveFile(c, ReplayFolder::folder(code) + "/" + ReplayFolder::kReplayFile, json{{"code", code}});
             }},
            {"DELETE", "/v1/replays/",
             [this](Call& c) {
                 // The token is checked first, so a caller without one gets 401 whatever the code
                 // looks like. The code's form is checked before a folder name is made from it.
                 const std::string& user = c.caller.requireUser();
                 if (!ReplayFolder::isCode(c.rest)) throw ApiError(404, "No replay is shared under this code");
                 db->transaction([&](SqlConnection& sql) {
                     Database::lockKey(sql, ReplayFolder::folder(c.rest));
                     ReplayFolder::remove(sql, c.rest, user);
                 });
                 return answer(200, json{{"deleted", c.rest}});
             }},
            {"GET", "/v1/file-info/",
             [this](Call& c) {
                 json info = files->info(c.rest);
                 info["url"] = fileUrl(c.req, c.rest);
                 return answer(200, info);
             }},
            {"GET", "/files/",
             [this](Call& c) {
                 auto file = files->open(c.rest);
                 if (!file) throw ApiError(404, "File not found");
                 HttpResponse r;
                 // Type and size are read before the file is moved into the reader. The reader is
                 // shared because a `std::function` needs a callable that can be copied.
                 r.contentType = file->contentType;
                 r.streamSize = file->size;
                 r.nextPiece = [reader = std::make_shared<FileReader>(std::move(*file), *files)] { return reader->next(); };
                 return r;
             }},
            {"GET", "/v1/levels",
             [this](Call& c) {
                 // An absent `after` stays distinct from an empty one.
                 std::optional<std::string> after;
                 if (c.req.hasParam("after")) after = c.req.param("after");
                 return answer(200, levelLists->page(c.caller, c.req.param("list"), c.req.param("q"), after,
                                                     numberParam(c, "limit", LevelLists::kDefaultPage)));
             }},
            {"POST", "/v1/levels/lookup",
             [this](Call& c) {
                 json body = parseBody(c.req);
                 return answer(200, levelLists->lookup(body.value("ids", json())));
             }},
            {"GET", "/v1/levels/", [this](Call& c) { return answer(200, levels->level(c.caller, c.rest)); }},
            {"POST", "/v1/levels/",
             [this](Call& c) {
                 auto [id, action] = levelAction(c.rest);
                 // A claim is handled before the body is parsed, so whatever body it carries is
                 // ignored.
                 if (action == "claim") return answer(200, levels->claim(c.caller, id));
                 if (action != "report") throw ApiError(404, "Not found");
                 json body = parseBody(c.req);
                 // The null default lets a missing reason and one of the wrong type end in the
                 // same message.
                 json reason = body.value("reason", json());
                 if (!reason.is_string()) throw ApiError(400, "A report needs a reason");
                 return answer(200, levels->report(c.caller, id, reason.get<std::string>()));
             }},
            {"GET", "/v1/settings", [this](Call&) { return answer(200, settings->settings()); }},
            {"POST", "/v1/runs", [this](Call& c) { return answer(200, runs->submit(c.caller, parseBody(c.req))); }},
            {"GET", "/v1/runs/", [this](Call& c) { return answer(200, runs->status(c.caller, c.rest)); }},
            {"POST", "/v1/analytics",
             [this](Call& c) {
                 json body = parseBody(c.req);
                 return answer(200, settings->recordEvents(c.caller, c.caller.address, body.value("events", json::array())));
             }},
            {"PUT", "/v1/admin/settings",
             [this](Call& c) {
                 requireAdmin(c.req);
                 json body = parseBody(c.req);
                 settings->update(body.value("settings", json::object()));
                 // Answers with the settings as they stand after the update, not with what was
                 // sent.
                 return answer(200, settings->settings());
             }},
            {"GET", "/v1/admin/usage",
             [this](Call& c) {
                 requireAdmin(c.req);
                 return answer(200, UsageReport::build(*db, numberParam(c, "limit", 20), nowMicros()));
             }},
            {"GET", "/v1/admin/analytics",
             [this](Call& c) {
                 requireAdmin(c.req);
                 return answer(
                     200, AnalyticsReport::build(*db, numberParam(c, "days", 7), numberParam(c, "feedback", 100), nowMicros()));
             }},
            {"GET", "/v1/admin/reports",
             [this](Call& c) {
                 requireAdmin(c.req);
                 return answer(200, levels->reportedLevels(numberParam(c, "limit", 50)));
             }},
            {"POST", "/v1/admin/reports/",
             [this](Call& c) {
                 requireAdmin(c.req);
                 auto [id, action] = levelAction(c.rest);
                 if (action != "restore") throw ApiError(404, "Not found");
                 return answer(200, json{{"restored", levels->restore(id)}});
             }},
            {"DELETE", "/v1/admin/levels/",
             [this](Call& c) {
                 requireAdmin(c.req);
                 return answer(200, json{{"deleted", levels->remove(c.rest)}});
             }},
            {"POST", "/v1/admin/renormalise-ratings",
             [this](Call& c) {
                 requireAdmin(c.req);
                 return answer(200, json{{"changed", documents->renormaliseRatings()}});
             }},
            {"POST", "/v1/admin/close-season",
             [this](Call& c) {
                 requireAdmin(c.req);
                 json body = parseBody(c.req);
                 // The season to close is named, so a retried request closes nothing more.
                 if (!body.contains("season") || !body["season"].is_number_integer() || body["season"].get<int64_t>() < 1)
                     throw ApiError(400, "Name the season to close: {\"season\": N}");
                 // When nothing was closed, "closed" is null. "current" is asked for after the
                 // attempt, so it names the season that holds from then on.
                 auto closed = closer->closeSeason(body["season"].get<int64_t>(), closer->now());
                 return answer(200, json{{"closed", closed ? json(*closed) : json()}, {"current", closer->currentSeason()}});
             }},
        };
    }
};

CloudServer::CloudServer(ServerOptions options) : impl_(std::make_unique<Impl>()) { impl_->options = std::move(options); }

// For a server that never got as far as running, `stop` returns at once.
CloudServer::~CloudServer() { stop(); }

// Returns false at the first step that fails; `running` then stays false and no background timer
// has been started. What was built up to that point stays in the `Impl` until the server is
// destroyed.
bool CloudServer::start(std::string* error) {
    auto& m = *impl_;
    try {
        if (m.options.database.empty() && !DataFolder::prepare(m.options.dataFolder, m.options.databaseTarget(), error))
            return false;
        // SQLite connections are cheap; PostgreSQL's are not, and several processes share its limit.
        int fallback = m.options.database.empty() ? std::min(m.options.threads, 64) : std::min(m.options.threads, 16);
        // A positive option wins. Otherwise the thread count decides, up to a ceiling: 100 threads
        // give 64 connections without a configured database and 16 with one.
        int connections = m.options.databaseConnections > 0 ? m.options.databaseConnections : fallback;
        m.db = Database::open(m.options.databaseTarget(), size_t(connections));
    } catch (const StorageError& e) {
        if (error) *error = e.what();
        return false;
    }
    m.admin = AdminCredential::load(m.options.dataFolder, error);
    if (!m.admin) return false;
    m.devices = std::make_unique<DeviceRegistry>(*m.db);
    std::vector<std::string> levels = m.options.levelNames;
    // Level names given in the options win, and the catalogue is not read then. An unreadable
    // catalogue stops the start.
    if (levels.empty()) {
        auto read =
            LevelNames::read(m.options.levelCatalogue.empty() ? LevelNames::defaultCatalogue() : m.options.levelCatalogue, error);
        if (!read) return false;
        levels = std::move(*read);
    }
    // Built before the run queue, which takes a reference to it. Both get the same list of levels.
    m.documents = std::make_unique<DocumentService>(*m.db, levels, m.options.signupsPerAddress);
    m.documents->requireVerifiedScores(m.options.verifiedScores);
    m.runs = std::make_unique<RunQueue>(*m.db, *m.documents, levels);
    // The reservation is passed on in microseconds, 60 s as 60000000. It is widened before the
    // multiplication, since an `int` would overflow from 2148 s on.
    m.files = std::make_unique<FileService>(
        *m.db,
        FileRules{StorageLimits{m.options.uploadBytesPerDevice, m.options.uploadBytesPerAddress, m.options.storedBytesPerDevice},
                  int64_t(m.options.uploadReservationSeconds) * 1000000});
    m.levelLists = std::make_unique<LevelLists>(*m.db);
    m.levels = std::make_unique<LevelService>(*m.db, m.options.coinHoldSeconds);
    m.settings = std::make_unique<SettingsService>(*m.db, m.options.analyticsPerDevice, m.options.analyticsPerAddress);
    m.closer = std::make_unique<SeasonCloser>(*m.db, m.options.clockOffsetSeconds);
    m.tokenLimiter = std::make_unique<RateLimiter>(m.options.tokenRate, m.options.tokenBurst);
    m.anonLimiter = std::make_unique<RateLimiter>(m.options.anonRate, m.options.anonBurst);
    try {
        if (m.options.clockOffsetSeconds != 0)
            Log::warning("The season clock runs " + std::to_string(m.options.clockOffsetSeconds) +
                         " s off the machine's (--clock-offset-seconds): for tests only");
        // The season checks and a first housekeeping round are done before the listener opens, so
        // no request is handled ahead of them. They use the database, hence the second catch for
        // storage errors.
        m.closer->ensureSeason(m.closer->now());
        m.closer->closeDue(m.closer->now());
        m.housekeeping = std::make_unique<Housekeeping>(*m.db, *m.files);
        m.housekeeping->runOnce();
    } catch (const StorageError& e) {
        if (error) *error = e.what();
        return false;
    }
    // The table is filled before the listener starts and not changed afterwards, so the worker
    // threads can read it without a lock.
    m.routes();
    HttpLimits limits;
    limits.requestTime = std::chrono::seconds(m.options.requestSeconds);
    limits.minBodyBytesPerSecond = uint64_t(m.options.minBodyBytesPerSecond);
    limits.bodyRateWindow = std::chrono::seconds(m.options.bodyRateWindowSeconds);
    // A shift by 20 turns MiB into bytes: 64 becomes 67108864. The cast comes first because an
    // `int` would overflow at 2048 MiB.
    limits.bodyMemory = size_t(m.options.bodyMemoryMiB) << 20;
    limits.bodyMemoryPerAddress = size_t(m.options.bodyMemoryPerAddressMiB) << 20;
    limits.idleTime = std::chrono::seconds(m.options.keepAliveSeconds);
    limits.maxConnections = size_t(m.options.maxConnections);
    limits.maxConnectionsPerAddress = size_t(m.options.maxConnectionsPerAddress);
    limits.trustedProxies = m.options.trustedProxies;
    limits.ioThreads = m.options.ioThreads;
    limits.workerThreads = m.options.threads;
    // Both callbacks refer to the `Impl`, which lives on the heap and keeps its address as long as
    // the server exists.
    m.http = std::make_unique<HttpListener>(
        limits, [&m](const HttpRequest& head, HttpBodyPlan& plan) { return m.checkHead(head, plan); },
        [&m](HttpRequest& req) { return m.handle(req); });
    if (!m.http->start(m.options.host, m.options.port, error)) return false;
    // Taken from the listener and not from the options, as `baseUrl` and the fallback in `fileUrl`
    // need the port in use.
    m.port = m.http->port();
    // Set before the timers start, because `stop` does nothing while this is false and would leave
    // them running.
    m.running = true;
    if (m.options.seasonTimer) m.closer->startTimer(m.options.seasonCheckSeconds);
    if (m.options.housekeepingSeconds > 0) m.housekeeping->start(m.options.housekeepingSeconds);
    Log::info("wreckdoll-cloud listening on " + baseUrl() + " with " + m.db->description() + ", admin credential from " +
              m.admin->source());
    return true;
}

// The background work ends before the listener does. The objects themselves stay, so the accessors
// below still work afterwards. A second call returns at once.
void CloudServer::stop() {
    auto& m = *impl_;
    if (!m.running) return;
    // Cleared first, so `wait` may return while the rest is still being stopped.
    m.running = false;
    if (m.closer) m.closer->stopTimer();
    if (m.housekeeping) m.housekeeping->stop();
    if (m.http) m.http->stop();
}

void CloudServer::wait() {
    while (impl_->running) std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

// Stays 0 until the listener has started.
int CloudServer::port() const { return impl_->port; }
size_t CloudServer::openConnections() const { return impl_->http ? impl_->http->openConnections() : 0; }

std::string CloudServer::baseUrl() const {
    const std::string& host = impl_->options.host == "0.0.0.0" ? std::string("127.0.0.1") : impl_->options.host;
    bool v6 = host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(impl_->port);
}

// This and the two accessors below need a `start` that has built the object in question; before
// that there is nothing behind the pointer.
Database& CloudServer::database() { return *impl_->db; }
SeasonCloser& CloudServer::seasonCloser() { return *impl_->closer; }
FileService& CloudServer::files() { return *impl_->files; }

} // namespace wd::cloud
