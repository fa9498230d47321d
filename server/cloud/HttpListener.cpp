#include "server/cloud/HttpListener.h"

#include "server/cloud/BodyMemoryPool.h"
#include "server/cloud/BodyPace.h"
#include "server/cloud/ConnectionTable.h"
#include "server/cloud/HttpDate.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace wd::cloud {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {
int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// After a refusal the client may still be sending the body it announced; reading (and dropping) a
// bounded amount of it for a moment lets the answer arrive instead of being cut by a reset.
constexpr size_t kLingerBytes = 16 * 1024 * 1024;
constexpr std::chrono::milliseconds kLingerTime{2000};

class Session;
} // namespace

struct HttpListener::Impl {
    HttpLimits limits;
    HeadCheck check;
    Handler handler;

    // Declared before the I/O context, so connections it still holds can release their count.
    std::optional<ConnectionTable> connections;
    std::optional<BodyMemoryPool> bodies;
    mutable std::mutex mutex;
    std::map<ConnectionTable::Id, std::weak_ptr<Session>> sessions; // to close them (evicted, or all on stop)

    // Each I/O thread runs its own loop and serves the connections placed on it from start to end,
    // so a request's events never wait for another thread to be woken. The first loop also accepts.
    // The other loops are declared first so that they go last: an accept still queued on the first
    // loop when it goes holds a socket of one of them.
    std::vector<std::unique_ptr<asio::io_context>> moreLoops;
    asio::io_context ioc{1};
    // Keeps a loop with no connection yet from returning at once; the first loop needs no guard,
    // having a pending accept.
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> loopsKept;
    size_t nextLoop = 0;
    tcp::acceptor acceptor{ioc};
    asio::steady_timer acceptPause{ioc};
    // Handlers run here (none: on the I/O threads); the guard keeps it running until stop.
    std::unique_ptr<asio::io_context> workers;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> workersBusy;
    std::vector<std::thread> ioThreads, workerThreads;
    int port = 0;
    bool running = false;

    void accept();
    void close(ConnectionTable::Id id);
    void closeAll();
};

namespace {

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(HttpListener::Impl& owner, tcp::socket socket, std::string address, ConnectionTable::Id id)
        : owner_(owner), stream_(std::move(socket)), address_(std::move(address)), id_(id),
          buffer_(owner.limits.headerBytes + 16 * 1024), paceTimer_(stream_.get_executor()),
          pace_(owner.limits.minBodyBytesPerSecond, owner.limits.bodyRateWindow) {}
    ~Session() {
        finishRequest();
        {
            std::lock_guard lock(owner_.mutex);
            owner_.sessions.erase(id_);
        }
        owner_.connections->release(id_);
    }

    void start() {
        {
            std::lock_guard lock(owner_.mutex);
            owner_.sessions[id_] = weak_from_this();
        }
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->awaitRequest(); });
    }

    // On the server's stop: whatever the connection was doing ends now.
    void closeNow() {
        // May be called from another thread, so the close is sent to the connection's loop. It
        // ends pending reads and writes with an error, and their handlers then let go of the
        // session.
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] {
            beast::error_code ec;
            self->stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
            self->stream_.close();
        });
    }

private:
    // A kept-alive connection may wait idle (and may be closed to make room for a new one); once a
    // request's first byte is in, its whole head has to arrive within the request deadline, however
    // slowly it trickles, and its body at the minimum rate.
    void awaitRequest() {
        if (buffer_.size() > 0) return readHead();
        owner_.connections->idle(id_);
        stream_.expires_after(owner_.limits.idleTime);
        stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](beast::error_code ec, size_t n) {
            if (ec) return self->shut();
            self->buffer_.commit(n);
            self->readHead();
        });
    }

    void readHead() {
        owner_.connections->busy(id_);
        parser_.emplace();
        parser_->header_limit(uint32_t(owner_.limits.headerBytes));
        // Set per route once the head is known (not boost::none: 1.74 compares a content length
        // against an empty limit as exceeding it).
        parser_->body_limit(std::numeric_limits<uint64_t>::max());
        stream_.expires_after(owner_.limits.requestTime);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, size_t) { self->onHead(ec); });
    }

    void onHead(beast::error_code ec) {
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow) return refuse(431, "Request header too large");
        if (ec == beast::error::timeout || ec == http::error::end_of_stream || ec == asio::error::eof ||
            ec == asio::error::connection_reset || ec == asio::error::operation_aborted)
            return shut();
        if (ec) return refuse(400, "Malformed request");
        auto& head = parser_->get();
        if (size_t(std::distance(head.begin(), head.end())) > owner_.limits.headerFields)
            return refuse(431, "Too many header fields");

        HttpRequest request;
        request.method = std::string(head.method_string());
        std::string_view target(head.target().data(), head.target().size());
        size_t question = target.find('?');
        auto path = decodeUrlPath(target.substr(0, question));
        auto query = question == std::string_view::npos ? std::optional<HttpFields>(HttpFields{})
                                                        : decodeQuery(target.substr(question + 1));
        if (!path || !query || path->empty() || (*path)[0] != '/') return refuse(400, "Malformed request target");
        request.path = std::move(*path);
        request.query = std::move(*query);
        request.headers.reserve(size_t(std::distance(head.begin(), head.end())));
        for (const auto& field : head) request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        request.peerAddress = address_;
        request.clientAddress = address_;
        if (owner_.limits.trustedProxies.count(address_)) {
            std::string real(head["X-Real-IP"]);
            if (!real.empty() && real.size() < 64) {
                if (!owner_.connections->beginForwarded(real)) return refuseBusy("Too many requests at once from this address");
                forwardedFor_ = real;
                request.clientAddress = std::move(real);
            }
        }

        auto encoding = head[http::field::content_encoding];
        if (!encoding.empty() && !beast::iequals(encoding, "identity"))
            return refuse(415, "Compressed request bodies are not accepted");
        HttpBodyPlan plan;
        if (auto answer = owner_.check(request, plan)) {
            answer->close = true;
            lingering_ = true;
            return send(std::move(*answer));
        }
        auto length = parser_->content_length();
        if (length && *length > plan.limit) return refuse(413, "Request body too large");
        parser_->body_limit(uint64_t(plan.limit)); // a chunked body is stopped at the same size
        if (!parser_->is_done()) {
            // What the body will hold here: all of it, or for a streamed one a piece at a time.
            size_t holds = length ? size_t(*length) : plan.limit;
            if (plan.streamed) holds = std::min(holds, std::max<size_t>(1, plan.pieceBytes));
            bodyShare_ = owner_.bodies->take(request.clientAddress, holds);
            if (!bodyShare_) return refuseBusy("Too many request bodies arriving at once");
        }
        keepAlive_ = head.keep_alive();
        expectContinue_ = beast::iequals(head[http::field::expect], "100-continue");
        request_ = std::move(request);
        if (plan.streamed) return openStream(plan);
        continueThen([self = shared_from_this()] {
            self->startPace();
            self->readBody();
        });
    }

    // Tells a client that waits for it to send its body, then goes on.
    template <class Next>
    void continueThen(Next next) {
        if (!expectContinue_) return next();
        // Static because the write finishes after this function has returned.
        static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        asio::async_write(stream_, asio::buffer(kContinue),
                          [self = shared_from_this(), next = std::move(next)](beast::error_code ec, size_t) mutable {
                              if (ec) return self->shut();
                              next();
                          });
    }

    void readBody() {
        if (parser_->is_done()) {
            stopPace();
            return dispatch();
        }
        http::async_read_some(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, size_t n) {
            if (self->tooSlow_) return self->refuse(408, "Request body arrived too slowly");
            if (ec == http::error::body_limit) return self->refuse(413, "Request body too large");
            if (ec) return self->shut();
            self->pace_.arrived(n, std::chrono::steady_clock::now());
            self->readBody();
        });
    }

    // The body's minimum rate, watched by a timer that wakes at the end of each window (a window
    // that brought enough has moved the end on, and the timer just waits again).
    void startPace() {
        stream_.expires_never();
        auto length = parser_ ? parser_->content_length() : bodyParser_->content_length();
        pace_.start(std::chrono::steady_clock::now(), length ? std::optional<uint64_t>(*length) : std::nullopt);
        if (length && buffer_.size() >= *length) return; // here already, as most small bodies are: nothing to watch
        armPace();
    }
    void armPace() {
        pacing_ = true;
        if (pace_.deadline() == std::chrono::steady_clock::time_point::max()) return;
        paceTimer_.expires_at(pace_.deadline());
        paceTimer_.async_wait([self = shared_from_this(), round = ++paceRound_](beast::error_code ec) {
            if (ec || round != self->paceRound_ || !self->pacing_) return;
            if (std::chrono::steady_clock::now() < self->pace_.deadline()) return self->armPace();
            self->tooSlow_ = true;
            beast::error_code ignored;
            self->stream_.socket().cancel(ignored); // the pending read ends, and sees tooSlow_
        });
    }
    void stopPace() {
        pacing_ = false;
        ++paceRound_;
        paceTimer_.cancel();
    }

    // Runs `work` on a worker (or right here when handlers run on the connection threads), then
    // `then` with its result back on this connection.
    template <class Work, class Then>
    void onWorker(Work work, Then then) {
        // Work runs while the connection has no read or write pending, so it may use the session's
        // fields without a lock; the post back puts the follow-up on the connection's loop again.
        // Nothing here catches, so work that can throw has to do so itself.
        if (!owner_.workers) return then(work());
        asio::post(*owner_.workers, [self = shared_from_this(), work = std::move(work), then = std::move(then)]() mutable {
            auto result = work();
            asio::post(self->stream_.get_executor(),
                       [result = std::move(result), then = std::move(then)]() mutable { then(std::move(result)); });
        });
    }

    HttpResponse runHandler() {
        HttpResponse answer;
        try {
            answer = owner_.handler(request_);
        } catch (...) {
            answer = HttpResponse::error(500, "Internal error");
        }
        // Lets go of the request and its body before the answer is written, which may take long.
        request_ = HttpRequest{};
        return answer;
    }

    void dispatch() {
        request_.body = std::move(parser_->get().body());
        parser_.reset();
        stream_.expires_never(); // the handler's time is not the client's
        onWorker([self = shared_from_this()] { return self->runHandler(); },
                 [self = shared_from_this()](HttpResponse answer) { self->send(std::move(answer)); });
    }

    // A streamed body: the handler first sees the head alone and either refuses (the body is never
    // read) or names the receiver, which then gets the body piece by piece.
    void openStream(const HttpBodyPlan& plan) {
        request_.bodyStreamed = true;
        pieceBytes_ = std::max<size_t>(1, plan.pieceBytes);
        bodyLimit_ = plan.limit;
        stream_.expires_never();
        onWorker([self = shared_from_this()] { return self->runHandler(); },
                 [self = shared_from_this()](HttpResponse answer) {
                     if (!answer.receiver) {
                         answer.close = true;
                         self->lingering_ = true;
                         return self->send(std::move(answer));
                     }
                     self->receiver_ = std::move(answer.receiver);
                     self->bodyParser_.emplace(std::move(*self->parser_));
                     self->parser_.reset();
                     self->bodyParser_->body_limit(uint64_t(self->bodyLimit_));
                     self->inbound_.resize(self->pieceBytes_);
                     self->filled_ = 0;
                     self->continueThen([self] {
                         self->startPace();
                         self->readStreamed();
                     });
                 });
    }

    void readStreamed() {
        if (bodyParser_->is_done()) return handPiece(true);
        auto& body = bodyParser_->get().body();
        body.data = inbound_.data() + filled_;
        body.size = inbound_.size() - filled_;
        body.more = true;
        http::async_read_some(stream_, buffer_, *bodyParser_, [self = shared_from_this()](beast::error_code ec, size_t n) {
            if (ec == http::error::need_buffer) ec = {};
            self->filled_ = self->inbound_.size() - self->bodyParser_->get().body().size;
            if (self->tooSlow_) return self->abandonStream(408, "Request body arrived too slowly");
            if (ec == http::error::body_limit) return self->abandonStream(413, "Request body too large");
            if (ec) return self->abandonStream(0, nullptr);
            self->pace_.arrived(n, std::chrono::steady_clock::now());
            bool done = self->bodyParser_->is_done();
            if (done || self->filled_ == self->inbound_.size()) return self->handPiece(done);
            self->readStreamed();
        });
    }

    // Hands the filled piece to the receiver; the next is read once it has been taken (the time
    // that takes is not the client's).
    void handPiece(bool last) {
        stopPace();
        pace_.pause(std::chrono::steady_clock::now());
        std::string piece = std::move(inbound_);
        piece.resize(filled_);
        struct Taken {
            std::optional<HttpResponse> answer;
            bool refused = false;
            std::string buffer;
        };
        onWorker(
            [self = shared_from_this(), piece = std::move(piece), last]() mutable {
                Taken taken;
                try {
                    if (!piece.empty()) taken.answer = self->receiver_->receive(piece);
                    taken.refused = taken.answer.has_value();
                    if (taken.refused) self->receiver_->abandon();
                    else if (last) taken.answer = self->receiver_->finish();
                } catch (...) {
                    self->receiver_->abandon();
                    taken.answer = HttpResponse::error(500, "Internal error");
                    taken.refused = !last;
                }
                taken.buffer = std::move(piece);
                return taken;
            },
            [self = shared_from_this()](Taken taken) {
                self->inbound_ = std::move(taken.buffer);
                self->inbound_.resize(self->pieceBytes_);
                self->filled_ = 0;
                if (!taken.answer) {
                    self->pace_.resume(std::chrono::steady_clock::now());
                    self->armPace();
                    return self->readStreamed();
                }
                self->endStream();
                if (taken.refused) {
                    taken.answer->close = true;
                    self->lingering_ = true;
                }
                self->send(std::move(*taken.answer));
            });
    }

    // The body did not come whole: the receiver drops what it stored before anything else happens.
    void abandonStream(int status, const char* message) {
        stopPace();
        onWorker(
            [self = shared_from_this()] {
                self->receiver_->abandon();
                return 0;
            },
            [self = shared_from_this(), status, message](int) {
                self->endStream();
                if (status) return self->refuse(status, message);
                self->shut();
            });
    }

    void endStream() {
        receiver_.reset();
        bodyParser_.reset();
        inbound_ = std::string();
    }

    // Answers a request whose body was not read: the connection closes afterwards.
    void refuse(int status, const char* message) {
        lingering_ = true;
        HttpResponse answer = HttpResponse::error(status, message);
        answer.close = true;
        send(std::move(answer));
    }
    // The server is full for this address just now: the client may come back in a moment.
    void refuseBusy(const char* message) {
        lingering_ = true;
        HttpResponse answer = HttpResponse::error(503, message);
        answer.headers.emplace_back("Retry-After", "1");
        answer.close = true;
        send(std::move(answer));
    }

    // The request is over (answered or cut off): its body memory and its place as a forwarded
    // address's connection go back.
    void finishRequest() {
        bodyShare_.reset();
        if (!forwardedFor_.empty()) owner_.connections->endForwarded(forwardedFor_);
        forwardedFor_.clear();
    }

    template <class Message>
    void decorate(Message& m, const HttpResponse& answer) {
        m.result(unsigned(answer.status));
        m.set(http::field::date, formatHttpDate(unixNow()));
        m.set(http::field::cache_control, "no-store");
        m.set(http::field::content_type, answer.contentType);
        // Applied after the defaults, so an answer can replace Date, Cache-Control or
        // Content-Type; a name given twice keeps its last value.
        for (const auto& [name, value] : answer.headers) m.set(name, value);
        m.keep_alive(!closeAfter_);
    }

    void send(HttpResponse answer) {
        finishRequest();
        stopPace();
        answer_ = std::move(answer);
        closeAfter_ = answer_.close || !keepAlive_;
        stream_.expires_after(owner_.limits.writeTime);
        if (answer_.nextPiece) {
            auto header = std::make_shared<http::response<http::empty_body>>();
            header->version(11);
            decorate(*header, answer_);
            header->content_length(answer_.streamSize);
            sent_ = 0;
            http::async_write(stream_, *header, [self = shared_from_this(), header](beast::error_code ec, size_t) {
                if (ec) return self->shut();
                self->askPiece();
            });
            return;
        }
        auto message = std::make_shared<http::response<http::string_body>>();
        message->version(11);
        decorate(*message, answer_);
        message->body() = std::move(answer_.body);
        message->prepare_payload();
        http::async_write(stream_, *message, [self = shared_from_this(), message](beast::error_code ec, size_t) {
            if (ec) return self->shut();
            self->written();
        });
    }

    void askPiece() {
        if (sent_ >= answer_.streamSize) return written();
        onWorker(
            [self = shared_from_this()] {
                std::optional<std::string> piece;
                try {
                    piece = self->answer_.nextPiece();
                } catch (...) {}
                return piece;
            },
            [self = shared_from_this()](std::optional<std::string> piece) { self->writePiece(std::move(piece)); });
    }

    void writePiece(std::optional<std::string> piece) {
        // The status and length are already out, so a missing or surplus piece can only be shown
        // by cutting the connection. An empty piece is refused too, as sent_ would not advance and
        // the loop would not end.
        if (!piece || piece->empty() || sent_ + piece->size() > answer_.streamSize) return shut();
        piece_ = std::move(*piece);
        // Renewed for each piece, so the limit falls on a stalled client and not on the size of
        // the file.
        stream_.expires_after(owner_.limits.writeTime);
        asio::async_write(stream_, asio::buffer(piece_), [self = shared_from_this()](beast::error_code ec, size_t n) {
            if (ec) return self->shut();
            self->sent_ += n;
            self->askPiece();
        });
    }

    void written() {
        answer_ = HttpResponse{};
        piece_ = std::string();
        if (closeAfter_) return shut();
        awaitRequest();
    }

    void shut() {
        finishRequest();
        stopPace();
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        if (!lingering_ || ec) return stream_.close();
        lingering_ = false;
        stream_.expires_after(kLingerTime);
        drain();
    }

    void drain() {
        stream_.async_read_some(asio::buffer(scratch_), [self = shared_from_this()](beast::error_code ec, size_t n) {
            self->drained_ += n;
            if (ec || self->drained_ > kLingerBytes) return self->stream_.close();
            self->drain();
        });
    }

    HttpListener::Impl& owner_;
    beast::tcp_stream stream_;
    std::string address_;
    ConnectionTable::Id id_;
    beast::flat_buffer buffer_;
    asio::steady_timer paceTimer_;
    BodyPace pace_;
    uint64_t paceRound_ = 0;
    bool pacing_ = false;
    bool tooSlow_ = false;
    std::unique_ptr<BodyMemoryPool::Share> bodyShare_;
    std::string forwardedFor_; // the player a trusted proxy forwards this request for
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::request_parser<http::buffer_body>> bodyParser_; // a streamed body
    std::shared_ptr<HttpBodyReceiver> receiver_;
    std::string inbound_; // the streamed body's piece being filled
    size_t filled_ = 0;
    size_t pieceBytes_ = 0;
    size_t bodyLimit_ = 0;
    bool expectContinue_ = false;
    HttpRequest request_;
    HttpResponse answer_;
    std::string piece_;
    uint64_t sent_ = 0;
    bool keepAlive_ = true;
    bool closeAfter_ = false;
    // Set when an answer goes out with the body unread, so that shut drains before it closes.
    bool lingering_ = false;
    size_t drained_ = 0;
    std::array<char, 4096> scratch_{};
};

} // namespace

void HttpListener::Impl::accept() {
    size_t loop = nextLoop++ % (moreLoops.size() + 1);
    asio::io_context& home = loop == 0 ? ioc : *moreLoops[loop - 1];
    acceptor.async_accept(home, [this](beast::error_code ec, tcp::socket socket) {
        if (!acceptor.is_open()) return;
        if (ec) {
            // Out of descriptors or similar: pause instead of spinning on the error.
            acceptPause.expires_after(std::chrono::milliseconds(50));
            acceptPause.async_wait([this](beast::error_code) { accept(); });
            return;
        }
        beast::error_code peerError;
        auto peer = socket.remote_endpoint(peerError);
        std::string address = peerError ? std::string() : peer.address().to_string();
        std::vector<ConnectionTable::Id> evicted;
        std::optional<ConnectionTable::Id> id;
        if (!peerError) id = connections->admit(address, evicted);
        for (auto victim : evicted) close(victim);
        if (id) {
            socket.set_option(tcp::no_delay(true), peerError); // small answers must not wait for delayed ACKs
            std::make_shared<Session>(*this, std::move(socket), std::move(address), *id)->start();
        } else {
            socket.close(peerError);
        }
        accept();
    });
}

void HttpListener::Impl::close(ConnectionTable::Id id) {
    std::shared_ptr<Session> session;
    {
        std::lock_guard lock(mutex);
        if (auto it = sessions.find(id); it != sessions.end()) session = it->second.lock();
    }
    if (session) session->closeNow();
}

void HttpListener::Impl::closeAll() {
    std::vector<std::shared_ptr<Session>> open;
    {
        std::lock_guard lock(mutex);
        for (auto& [id, weak] : sessions)
            if (auto s = weak.lock()) open.push_back(std::move(s));
    }
    for (auto& s : open) s->closeNow();
}

HttpListener::HttpListener(HttpLimits limits, HeadCheck check, Handler handler) : impl_(std::make_shared<Impl>()) {
    impl_->connections.emplace(limits.maxConnections, limits.maxConnectionsPerAddress, limits.trustedProxies);
    impl_->bodies.emplace(limits.bodyMemory, limits.bodyMemoryPerAddress);
    impl_->limits = std::move(limits);
    impl_->check = std::move(check);
    impl_->handler = std::move(handler);
}

HttpListener::~HttpListener() { stop(); }

bool HttpListener::start(const std::string& host, int port, std::string* error) {
    auto& m = *impl_;
    beast::error_code ec;
    // make_address takes numeric addresses only, so this one name is mapped by hand.
    auto address = asio::ip::make_address(host == "localhost" ? std::string("127.0.0.1") : host, ec);
    if (ec) {
        if (error) *error = "cannot listen on " + host + ": not an IP address";
        return false;
    }
    tcp::endpoint endpoint(address, uint16_t(port));
    m.acceptor.open(endpoint.protocol(), ec);
    // Each step runs only if the ones before it succeeded, so ec holds the first failure. Reusing
    // the address lets a restarted server bind while old connections still linger in the system.
    if (!ec) m.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) m.acceptor.bind(endpoint, ec);
    if (!ec) m.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        if (error) *error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message();
        m.acceptor.close(ec);
        return false;
    }
    // Asked from the socket, since port 0 lets the system choose one.
    m.port = m.acceptor.local_endpoint().port();
    if (m.limits.workerThreads > 0) {
        m.workers = std::make_unique<asio::io_context>(m.limits.workerThreads);
        m.workersBusy.emplace(m.workers->get_executor());
        for (int i = 0; i < m.limits.workerThreads; ++i)
            m.workerThreads.emplace_back([&m] {
                pthread_setname_np(pthread_self(), "wd-http-work"); // shown by top -H and profilers
                m.workers->run();
            });
    }
    // The extra loops must all exist before accept, which picks from moreLoops, and the vector is
    // not changed while the threads run.
    for (int i = 1; i < std::max(1, m.limits.ioThreads); ++i) {
        m.moreLoops.push_back(std::make_unique<asio::io_context>(1));
        m.loopsKept.push_back(asio::make_work_guard(*m.moreLoops.back()));
    }
    m.accept();
    for (int i = 0; i < std::max(1, m.limits.ioThreads); ++i)
        m.ioThreads.emplace_back([&m, i] {
            pthread_setname_np(pthread_self(), "wd-http-io");
            (i == 0 ? m.ioc : *m.moreLoops[size_t(i - 1)]).run();
        });
    m.running = true;
    return true;
}

void HttpListener::stop() {
    auto& m = *impl_;
    if (!m.running) return;
    m.running = false;
    // The acceptor and timer must not be used from two threads at once, so the first loop does the
    // closing.
    asio::post(m.ioc, [&m] {
        beast::error_code ec;
        m.acceptor.close(ec);
        m.acceptPause.cancel();
        m.closeAll();
    });
    // Running handlers finish; their answers go nowhere, as their connections are closed.
    m.workersBusy.reset();
    for (auto& t : m.workerThreads) t.join();
    m.workerThreads.clear();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Repeated because an answer posted back by a worker may start a new operation after the first
    // pass; the loop gives up after 2 seconds.
    while (openConnections() > 0 && std::chrono::steady_clock::now() < deadline) {
        m.closeAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The loops are stopped only now, since they had to run for the sessions to close; stopping
    // makes run return even with operations pending, so the joins can end.
    m.ioc.stop();
    m.loopsKept.clear();
    for (auto& loop : m.moreLoops) loop->stop();
    for (auto& t : m.ioThreads) t.join();
    m.ioThreads.clear();
}

int HttpListener::port() const { return impl_->port; }

size_t HttpListener::openConnections() const { return impl_->connections->open(); }

} // namespace wd::cloud
