/*
 * Decides whether an online action may go ahead, trying the cheap test first. An interface that is
 * up settles it at once; otherwise a short ping to the configured cloud does. The callback
 * therefore runs before CheckInternet returns on some paths and later, when the ping completes, on
 * the other.
 */
#include "online/InternetController.h"

#include "platform/base/Log.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/HttpClient.h"

#include <ifaddrs.h>
#include <net/if.h>

InternetController& InternetController::Instance() {
    static InternetController instance;
    return instance;
}

bool InternetController::HasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // getifaddrs may list interfaces with no address; these are passed over.
        if (!i->ifa_addr) continue;
        unsigned flags = i->ifa_flags;
        // Up alone is not enough: the interface must also be running, and loopback does not count
        // because it is up even on an offline device.
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

void InternetController::CheckInternet(std::function<void(bool)> action) {
    // `action` is captured by value because the ping's continuation can run after this call has
    // returned.
    auto refuse = [this, action] {
        if (showMessage) showMessage(NoInternetMessage);
        else wd::Log::info(NoInternetMessage);
        if (action) action(false);
    };
    bool interfaceUp = interfaceProbe ? interfaceProbe() : HasNetworkInterface();
    if (interfaceUp) {
        if (action) action(true);
        return;
    }
    if (!wd::Cloud::enabled()) {
        refuse();
        return;
    }
    // No interface up: the configured cloud may still be reachable (the embedded one always is).
    wd::HttpRequest ping;
    ping.url = wd::Cloud::connection().baseUrl + "/v1/ping";
    ping.timeoutSeconds = 3;
    ping.connectTimeoutSeconds = 2;
    wd::HttpClient::forEngine().send(ping).then([action, refuse](wd::Task<wd::HttpResponse>& t) {
        if (t.isSucceeded() && t.result().answered()) {
            if (action) action(true);
        } else {
            refuse();
        }
    });
}
