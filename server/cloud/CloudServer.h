#pragma once
#include "server/cloud/ServerOptions.h"

#include <memory>
#include <string>

namespace wd::cloud {

class Database;
class FileService;
class SeasonCloser;

// The HTTP/JSON API over a database: documents, queries and transforms, the file store, remote
// settings, the analytics intake and the admin commands, with a `Date` header on every answer.
// Runs on its own threads; `start` returns once the socket listens.
class CloudServer {
public:
    explicit CloudServer(ServerOptions options);
    ~CloudServer();
    CloudServer(const CloudServer&) = delete;
    CloudServer& operator=(const CloudServer&) = delete;

    // Opens (and migrates) the database, loads the admin credential, binds and starts serving.
    bool start(std::string* error);
    void stop();
    // Blocks until the server stops.
    void wait();

    int port() const;
    size_t openConnections() const;
    // "http://127.0.0.1:PORT" (IPv6 hosts in brackets).
    std::string baseUrl() const;
    Database& database();
    SeasonCloser& seasonCloser();
    FileService& files();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace wd::cloud
