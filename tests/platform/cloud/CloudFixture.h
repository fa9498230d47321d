#pragma once
// The engine's cloud client against the real server, started in this process on a loopback port
// with a SQLite database in a temporary folder; the test pumps frames with the headless driver.
#include "platform/cloud/Cloud.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "server/cloud/CloudServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

namespace wd::test {

class CloudFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("wd-cloud-client-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_);
        startServer();
        Cloud::configure(server_->baseUrl(), (folder_ / "cache.sqlite").string());
        Cloud::connection().deviceToken.clear();
        Cloud::connection().onDeviceToken = nullptr;
    }
    void TearDown() override {
        Cloud::disable();
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    void startServer() {
        cloud::ServerOptions o;
        o.port = server_ ? port_ : 0;
        o.dataFolder = (folder_ / "server").string();
        o.threads = 8;
        o.tokenRate = 0;
        o.anonRate = 0;
        o.seasonTimer = false;
        o.keepAliveSeconds = 1;
        adjustServer(o);
        server_ = std::make_unique<cloud::CloudServer>(o);
        std::string error;
        ASSERT_TRUE(server_->start(&error)) << error;
        port_ = server_->port();
    }
    void stopServer() { server_->stop(); }
    // A test's own limits for the server it starts.
    virtual void adjustServer(cloud::ServerOptions&) {}
    // The server's admin credential, as its operator has it.
    std::string adminToken() const {
        std::string token;
        std::ifstream((folder_ / "server" / "admin-token").string()) >> token;
        return token;
    }
    // An admin request's answer body (null when it failed).
    nlohmann::json adminGet(const std::string& target) {
        HttpRequest request = Cloud::connection().request("GET", target);
        request.headers.emplace_back("Authorization", "Bearer " + adminToken());
        HttpResponse answer = get(HttpClient::forEngine().send(request));
        EXPECT_TRUE(answer.ok()) << answer.status << " " << answer.body;
        return answer.ok() ? nlohmann::json::parse(answer.body, nullptr, false) : nlohmann::json();
    }

    // Pumps frames until the task completes (real time passes: the server runs on its threads).
    template <class T>
    Task<T>& wait(Task<T>& task, double seconds = 20) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!task.isCompleted() && std::chrono::steady_clock::now() < until) {
            driver_.step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_TRUE(task.isCompleted()) << "task still pending";
        driver_.step(); // run the continuations it posted
        return task;
    }
    template <class T>
    T get(Task<T> task) {
        wait(task);
        EXPECT_TRUE(task.isSucceeded()) << task.errorMessage();
        if constexpr (!std::is_void_v<T>) return task.result();
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    Engine engine_;
    HeadlessDriver driver_{engine_, 1.0 / 60.0};
    std::filesystem::path folder_;
    std::unique_ptr<cloud::CloudServer> server_;
    int port_ = 0;
};

} // namespace wd::test
