/*
 * Points the cloud client at a remote server, at one embedded in this process, or at nothing.
 * Start first undoes any earlier setup through Stop, so it can be called again with another
 * option. The embedded server is held in one process-wide slot that Start fills and that Stop and
 * LocalUrl consult.
 */
#include "online/CloudSetup.h"

#include "platform/base/Log.h"
#include "platform/cloud/Cloud.h"
#include "platform/store/PreferenceStore.h"
#include "server/cloud/CloudServer.h"

#include <memory>

namespace {
std::unique_ptr<wd::cloud::CloudServer>& embedded() {
    static std::unique_ptr<wd::cloud::CloudServer> server;
    return server;
}
} // namespace

bool CloudSetup::Start(const std::string& option, const std::string& dataFolder, std::string* error) {
    Stop();
    if (option == "off") {
        wd::Cloud::disable();
        wd::Log::info("Cloud off");
        return true;
    }
    std::string url = option;
    if (option == "local") {
        wd::cloud::ServerOptions o;
        o.host = "127.0.0.1";
        // Port 0 lets the system choose a free port, which is why the URL is taken from the server
        // only after it has started.
        o.port = 0;
        o.dataFolder = dataFolder + "/cloud";
        o.threads = 8;
        o.tokenRate = 0; // one player on their own machine
        o.anonRate = 0;
        o.keepAliveSeconds = 1; // quitting the game waits for idle connections at most this long
        auto server = std::make_unique<wd::cloud::CloudServer>(o);
        // On failure the slot stays empty and the cloud stays disabled, as Stop left it.
        if (!server->start(error)) return false;
        url = server->baseUrl();
        embedded() = std::move(server);
    }
    wd::Cloud::configure(url, dataFolder + "/cloud-cache.sqlite");
    auto& connection = wd::Cloud::connection();
    // Restores the token saved by an earlier run; the callback below saves each new one under the
    // same key.
    connection.deviceToken = wd::Prefs::getString(DeviceTokenKey, "");
    connection.onDeviceToken = [](const std::string&, const std::string& token) { wd::Prefs::setString(DeviceTokenKey, token); };
    return true;
}

void CloudSetup::Stop() {
    if (embedded()) {
        embedded()->stop();
        embedded().reset();
    }
    wd::Cloud::disable();
}

std::string CloudSetup::LocalUrl() { return embedded() ? embedded()->baseUrl() : std::string(); }
