#pragma once
#include <string>

// Starts the cloud the game talks to, from the --cloud option: "local" runs the backend in this
// process on a loopback port with its data under the game's data folder; "off" runs none; a URL
// names a remote server. Keeps the device token in the preference store.
class CloudSetup {
public:
    static constexpr const char* DeviceTokenKey = "CloudDeviceToken";

    // False and a message when the embedded server cannot start.
    static bool Start(const std::string& option, const std::string& dataFolder, std::string* error);
    static void Stop();
    // The embedded server's URL, or empty.
    static std::string LocalUrl();
};
