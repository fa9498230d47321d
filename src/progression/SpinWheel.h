#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

class PlayerPersistentData;

// The prize wheel's rules and its turning. Slots sit evenly round the wheel, slot i's centre at
// i × 360 / slots degrees from the wheel's zero, counter-clockwise; the pointer is fixed at the
// top (90°). A spin draws its slot first, then turns a few times round at speed and slows into
// the slot, so the wheel always stops on the prize it pays.
class SpinWheel {
public:
    enum class Phase { FreeSpinDown = 0, Aiming = 1, Stopped = 2 };
    static constexpr float kPointerAngle = 90;

    std::vector<int> prizeSeed{0, 25, 40, 55, 65, 78, 88, 95}; // ascending lower bounds of the draws
    int maxSeed = 100;                                         // draws are 0 … maxSeed − 1
    // Per slot: coins (> 0), nothing (0), or an item kind (−1 doll, −2 vehicle, −3 prop, −4 kit).
    std::vector<int> prizeAmount{50, 0, 100, -3, 250, -2, 500, -1};
    // Paid instead of an item when every item of its kind is owned.
    int64_t allOwnedCoins = 5000;

    float angle = 0;       // the wheel's turn, degrees
    float baseSpeed = 500; // degrees per second
    float spinSpeed = 500;
    float remaining = 0;
    float aimingTotal = 0;
    Phase phase = Phase::Stopped;
    bool spinning = false;
    int slot = -1; // the slot drawn by the running or last spin

    explicit SpinWheel(uint64_t seed = std::random_device{}()) : rng_(seed) {}
    int slots() const { return int(prizeAmount.size()); }

    // The slot a draw lands in: the highest whose lower bound the draw reaches, the first when it
    // is below them all.
    int SlotFor(int draw) const;
    // Draws a slot and starts turning to it; false while a spin runs.
    bool StartSpin();
    // One step of `dt` seconds; true on the step that stops the wheel.
    bool Step(float dt);
    // The slot the pointer points at now.
    int SlotUnderPointer() const;
    // Where slot `i`'s centre is on the wheel, degrees.
    float SlotAngle(int i) const { return 360.0f * float(i) / float(slots()); }

    struct Prize {
        int64_t coins = 0;
        std::string item; // identifier of the item given, "" for none
    };
    // Pays slot `s`'s prize through the wallet: coins, or one of `unownedItems` (identifiers of
    // the slot's kind not yet owned) at random, or allOwnedCoins when there are none.
    Prize TakePrize(PlayerPersistentData& profile, int s, const std::vector<std::string>& unownedItems);

    // The free spin comes back rewardDuration seconds of the wall clock after the last, through
    // restarts of the screen and of the game ("LastFreeSpin").
    float rewardDuration = 400;
    int FreeSpinSecondsLeft(int64_t now) const;
    // Starts a free spin if one is due; false otherwise.
    bool FreeSpinNow(int64_t now);
    // Spends a held spin ("Spin") on a spin; false with none held or a spin running.
    bool SpinNormal(PlayerPersistentData& profile);

private:
    std::mt19937_64 rng_;
};
