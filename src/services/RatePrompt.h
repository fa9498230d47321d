#pragma once
#include <functional>
#include <string>

// When the results panel asks the player to rate the game, and what its buttons do: every tenth
// finished run until the player rated or declined for good, with the plain rate button or, when
// the remote setting says so, one that pays coins. The panel that shows it calls these.
class RatePrompt {
public:
    enum class Offer { None, RateNormal, RateEarnCoin };
    static constexpr int kRunsBetweenPrompts = 10;
    static constexpr int kCoinsForRating = 10000;
    // Where "open the game's page" goes, and how (the browser; tests record it instead).
    static inline std::string gamePageUrl = "https://wreckdoll.example.org/";
    static std::function<bool(const std::string&)> openUrl;

    // Counts one finished run; the prompt to show now, or None.
    static Offer CheckShowRate();
    // Each marks the game rated and opens its page; RateEarnCoin answers the coins to pay.
    static void RateNormal();
    static int RateEarnCoin();
    // The prompt closes; it comes back ten runs later.
    static void RateLater() {}
    static void NeverRate();
    static bool OpenGamePage();
};
