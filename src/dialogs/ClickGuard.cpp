/*
 * Keeps the last accepted time per button address; refused clicks don't update it, so repeated
 * tapping never extends the wait.
 */
#include "dialogs/ClickGuard.h"

#include "platform/core/Time.h"

bool ClickGuard::CanClick(const void* button, float delay) {
    const double now = wd::Time::realtimeSinceStartup();
    auto it = lastAccepted_.find(button);
    if (it != lastAccepted_.end() && now - it->second < double(delay)) return false;
    lastAccepted_[button] = now;
    return true;
}
