/*
 * Draws a prize slot, turns the wheel until that slot is under the pointer, and pays prizes.
 * FreeSpinNow and SpinNormal each check their own condition and then go through StartSpin; after
 * that Step has to be called with the frame time until it returns true. Stopping pays nothing by
 * itself: the caller passes a slot to TakePrize. Slot, speeds, turns and random items all draw on
 * rng_, so a seed fixes the results only for the same order of calls.
 */
#include "progression/SpinWheel.h"

#include "platform/base/Log.h"
#include "platform/store/PreferenceStore.h"
#include "progression/PlayerPersistentData.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr const char* kLastFreeSpinKey = "LastFreeSpin";

// fmod keeps the sign of its input, so a negative rest needs a full turn added: -450 gives -90,
// then 270.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

} // namespace

// Later matches overwrite earlier ones, which is why the bounds must ascend. With the default
// seeds a draw of 60 reaches 0, 25, 40 and 55 and gives slot 3. The slots() limit keeps a longer
// seed list from naming a slot that has no prize.
int SpinWheel::SlotFor(int draw) const {
    int found = 0;
    for (int i = 0; i < int(prizeSeed.size()) && i < slots(); ++i)
        if (draw >= prizeSeed[size_t(i)]) found = i;
    return found;
}

bool SpinWheel::StartSpin() {
    if (spinning || slots() == 0) return false;
    slot = SlotFor(std::uniform_int_distribution<int>(0, std::max(1, maxSeed) - 1)(rng_));
    wd::Log::info("SPIN slot " + std::to_string(slot));
    spinning = true;
    baseSpeed = spinSpeed = std::uniform_real_distribution<float>(700, 1000)(rng_);
    remaining = 360.0f * float(std::uniform_int_distribution<int>(6, 7)(rng_));
    phase = Phase::FreeSpinDown;
    return true;
}

bool SpinWheel::Step(float dt) {
    if (!spinning) return false;
    if (phase != Phase::Stopped) {
        // While aiming, the turn is cut to what is left, so a long frame cannot carry the wheel
        // past its slot.
        const float turn = std::min(spinSpeed * dt, phase == Phase::Aiming ? remaining : spinSpeed * dt);
        angle = wrap360(angle + turn);
        remaining -= turn;
    }
    if (phase == Phase::FreeSpinDown && remaining <= 0) {
        // Still to turn until the drawn slot is under the pointer, at least half a turn, a few
        // degrees off its centre so that it does not look set.
        float aim = wrap360(kPointerAngle - SlotAngle(slot) - angle);
        // An aim of 45 degrees becomes 405, leaving room to slow down. The shift added next stays
        // well inside a slot's half width, 22.5 degrees with eight slots.
        if (aim < 180) aim += 360;
        aim += float(std::uniform_int_distribution<int>(-5, 4)(rng_));
        remaining = aimingTotal = aim;
        phase = Phase::Aiming;
    } else if (phase == Phase::Aiming) {
        // Speed shrinks with the distance left, so the wheel would creep without end; the cut-off
        // at 2 degrees per second ends it. From 800 over an aim of 400, that comes with less than
        // 1 degree to go.
        spinSpeed = baseSpeed * remaining / aimingTotal;
        if (spinSpeed < 2 || remaining <= 0) phase = Phase::Stopped;
    }
    if (phase != Phase::Stopped) return false;
    spinning = false;
    return true;
}

int SpinWheel::SlotUnderPointer() const {
    if (slots() == 0) return -1;
    const float width = 360.0f / float(slots());
    // The slot whose centre is nearest the pointer.
    const float onWheel = wrap360(kPointerAngle - angle + width / 2);
    // Adding half a width above makes truncation pick the nearest centre. The min covers rounding
    // that lands on exactly 360, which would index one past the last slot.
    return std::min(slots() - 1, int(onWheel / width));
}

SpinWheel::Prize SpinWheel::TakePrize(PlayerPersistentData& profile, int s, const std::vector<std::string>& unownedItems) {
    Prize prize;
    if (s < 0 || s >= slots()) return prize;
    const int amount = prizeAmount[size_t(s)];
    if (amount == 0) return prize;
    if (amount < 0 && !unownedItems.empty()) {
        const std::string& item = unownedItems[std::uniform_int_distribution<size_t>(0, unownedItems.size() - 1)(rng_)];
        if (profile.buyItem(0, item)) prize.item = item;
        return prize;
    }
    // A negative amount gets this far only when unownedItems is empty.
    const int64_t coins = amount > 0 ? amount : allOwnedCoins;
    if (profile.credit(coins, "spin")) prize.coins = coins;
    return prize;
}

int SpinWheel::FreeSpinSecondsLeft(int64_t now) const {
    const std::string text = wd::Prefs::getString(kLastFreeSpinKey);
    int64_t last = 0;
    const char* end = text.data() + text.size();
    // A missing time, or one that is not a number to its last character, means no wait.
    if (text.empty() || std::from_chars(text.data(), end, last).ptr != end) return 0;
    // A clock put back counts from now: at most one whole wait.
    const double left = std::clamp(double(rewardDuration) - double(now - last), 0.0, double(rewardDuration));
    return int(left);
}

bool SpinWheel::FreeSpinNow(int64_t now) {
    if (spinning || FreeSpinSecondsLeft(now) > 0) return false;
    wd::Prefs::setString(kLastFreeSpinKey, std::to_string(now));
    return StartSpin();
}

bool SpinWheel::SpinNormal(PlayerPersistentData& profile) {
    const int32_t held = profile.Spin();
    // Tested before the count is lowered, so asking again during a spin costs nothing.
    if (spinning || held <= 0) return false;
    profile.setSpin(held - 1);
    return StartSpin();
}
