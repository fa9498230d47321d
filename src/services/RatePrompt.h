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
    // Marks the game rated and opens its page. The coin button's prompt pays kCoinsForRating in
    // the same stored step as MarkRated, so the coins come once.
    static void RateNormal();
    static bool Rated();
    static void MarkRated();
    // The prompt closes; it comes back ten runs later.
    static void RateLater() {}
    static void NeverRate();
    static bool OpenGamePage();
};
