/*
 * Counts finished runs in the preference store and decides when to offer rating; one stored flag,
 * set by rating and declining alike, ends both the offers and the counting.
 */
#include "services/RatePrompt.h"

#include "platform/base/Log.h"
#include "platform/store/PreferenceStore.h"

#include <SDL.h>

std::function<bool(const std::string&)> RatePrompt::openUrl = [](const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
};

RatePrompt::Offer RatePrompt::CheckShowRate() {
    if (Rated()) return Offer::None;
    const int runs = wd::Prefs::getInt("PlayCountCheckRate", 0) + 1;
    // The tenth run stores 0 and offers, so the next offer falls on run 20.
    wd::Prefs::setInt("PlayCountCheckRate", runs >= kRunsBetweenPrompts ? 0 : runs);
    if (runs < kRunsBetweenPrompts) return Offer::None;
    // Any choice other than the coin-paying button is the plain one, so the prompt always has a button.
    return wd::Prefs::getInt("RateGameEarnCoin", 0) == 1 ? Offer::RateEarnCoin : Offer::RateNormal;
}

bool RatePrompt::OpenGamePage() {
    if (openUrl && openUrl(gamePageUrl)) return true;
    wd::Log::warning("Cannot open " + gamePageUrl);
    return false;
}

bool RatePrompt::Rated() { return wd::Prefs::getInt("RateTheGame", 0) != 0; }

void RatePrompt::MarkRated() { wd::Prefs::setInt("RateTheGame", 1); }

void RatePrompt::RateNormal() {
    // Marked first, so the offers end even if the page fails to open.
    MarkRated();
    OpenGamePage();
}

void RatePrompt::NeverRate() { MarkRated(); }
