/*
 * Builds the one shared, mutable Theme on the first call.
 */
#include "platform/ui/Theme.h"

namespace wd {

Theme& Theme::current() {
    static Theme theme;
    return theme;
}

} // namespace wd
