#include "app/FrameTimeSnapper.h"

#include <cmath>

FrameTimeSnapper::FrameTimeSnapper(double period, double tolerance)
    : period_(period > 0 && std::isfinite(period) ? period : 1.0 / 60.0), tolerance_(tolerance) {}

double FrameTimeSnapper::next(double measured) {
    if (!(measured >= 0) || !std::isfinite(measured)) measured = 0;
    const double total = measured + carried_;
    const double periods = std::round(total / period_);
    if (periods >= 1 && std::fabs(total - periods * period_) <= tolerance_) {
        carried_ = total - periods * period_;
        return periods * period_;
    }
    // Not near the display's rhythm (a hitch, another rate): the clock as it is, debts paid.
    carried_ = 0;
    return total > 0 ? total : 0;
}
