#pragma once
#include <functional>
#include <string>

// Answers, before an online action starts, whether the device has a network: the configured cloud
// answers, or the system reports a network interface (other than loopback) up. Without one it
// tells the player. One process-wide instance; callbacks run on the main thread.
class InternetController {
public:
    static constexpr const char* NoInternetMessage = "Check your internet connection and try again!";

    static InternetController& Instance();

    // `action(true)` when reachable; else the message (OK button) and `action(false)`. `action` may
    // be empty.
    void CheckInternet(std::function<void(bool)> action);

    // Shows a message with an OK button; the message box manager sets it. Logged while unset.
    std::function<void(const std::string&)> showMessage;
    // Whether a network interface other than loopback is up; replaceable for tests.
    std::function<bool()> interfaceProbe;

    static bool HasNetworkInterface();
};
