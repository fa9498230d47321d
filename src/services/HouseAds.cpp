/*
 * Plays one panel at a time for a set number of real-time seconds and reports through a callback
 * whether it earned a reward. show checks isReady, builds the overlay and stores the callback;
 * update then moves the bar and countdown until the time is up. Both that ending and skip go
 * through close, which starts the kind's reload wait, tears the overlay down and calls back.
 */
#include "services/HouseAds.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

#include <cmath>

namespace {

const char* const kPitches[] = {
    "Ride the [F5A623]Bulldozer[-] straight through a brick wall",
    "Fill every placer with [F5A623]TNT[-] and see what is left",
    "Build your own crash course in the [F5A623]level editor[-]",
    "Break more bones for a [F5A623]bigger level bonus[-]",
};

} // namespace

// Both kinds are ready from the start, with no reload wait before the first ad.
void HouseAds::awake() { readyAt_[0] = readyAt_[1] = wd::Time::realtimeSinceStartup(); }

// One ad on screen blocks both kinds, while the reload wait is kept per kind.
bool HouseAds::isReady(Kind kind) const { return !showing_ && wd::Time::realtimeSinceStartup() >= readyAt_[int(kind)]; }

std::string HouseAds::nextPitch() {
    const int n = int(sizeof kPitches / sizeof kPitches[0]);
    return kPitches[pitch_++ % n];
}

bool HouseAds::show(Kind kind, std::function<void(bool)> onClosed) {
    if (!isReady(kind)) return false;
    showing_ = true;
    kind_ = kind;
    shownAt_ = wd::Time::realtimeSinceStartup();
    onClosed_ = std::move(onClosed);

    const wd::Theme& theme = wd::Theme::current();
    wd::UIRoot* root = wd::UIRoot::create("HouseAd");
    root->gameObject().setPersistent(true); // an ad on screen outlives a scene change
    overlay_.reset(&root->gameObject());
    wd::Transform* r = &root->transform();
    wd::UISprite* shade = wd::UIBuilder::panel(r, "Shade", {4000, 4000});
    shade->setShape(wd::ShapeStyle::rect());
    shade->color = theme.overlay;
    shade->depth = 900;
    shade->raycastTarget = true; // the game underneath takes no taps while an ad plays
    wd::UISprite* card = wd::UIBuilder::panel(r, "AdCard", {620, 320});
    card->depth = 901;
    wd::Transform* c = &card->transform();
    wd::Label* tag =
        wd::UIBuilder::label(c, "AdTag", kind == Kind::Rewarded ? "WATCH TO EARN YOUR REWARD" : "A WORD FROM WRECKDOLL",
                             theme.smallSize, theme.mutedText);
    tag->transform().setLocalPosition({0, 125, 0});
    wd::Label* title = wd::UIBuilder::label(c, "AdTitle", "[F5A623]Wreck[-]doll", theme.titleSize);
    title->fontStyle = wd::FontStyle::Bold;
    title->transform().setLocalPosition({0, 75, 0});
    wd::Label* pitch = wd::UIBuilder::label(c, "AdPitch", nextPitch(), theme.bodySize);
    pitch->transform().setLocalPosition({0, 15, 0});
    bar_ = wd::UIBuilder::progressBar(c, "AdProgress", 520);
    bar_->transform().setLocalPosition({0, -45, 0});
    countdown_ = wd::UIBuilder::label(c, "AdCountdown", "", theme.smallSize, theme.mutedText);
    countdown_->transform().setLocalPosition({0, -75, 0});
    wd::Button* skip =
        wd::UIBuilder::button(c, "AdSkip", kind == Kind::Rewarded ? "Skip (no reward)" : "Close", {260, 48}, false);
    skip->transform().setLocalPosition({0, -122, 0});
    // The local button hides the method of the same name, so `this->` is needed.
    skip->clicked.add([this] { this->skip(); });
    return true;
}

void HouseAds::skip() {
    if (showing_) close(false);
}

void HouseAds::update() {
    if (!showing_) return;
    const double length = kind_ == Kind::Rewarded ? rewardedSeconds : interstitialSeconds;
    const double elapsed = wd::Time::realtimeSinceStartup() - shownAt_;
    if (bar_) bar_->setValue(float(std::min(1.0, elapsed / length)));
    // Rounded up so that a running ad shows at least 1: with a length of 4, 0.3 s in reads 4 and
    // 3.2 s in reads 1.
    if (countdown_) countdown_->setText("[F5A623]" + std::to_string(int(std::ceil(std::max(0.0, length - elapsed)))) + "[-] s");
    // An interstitial watched to the end still reports false.
    if (elapsed >= length) close(kind_ == Kind::Rewarded);
}

void HouseAds::close(bool rewarded) {
    showing_ = false;
    readyAt_[int(kind_)] = wd::Time::realtimeSinceStartup() + reloadSeconds;
    if (wd::GameObject* o = overlay_.get()) o->destroy();
    overlay_.reset();
    // These point at widgets built under the overlay, so they are dropped together with it.
    bar_ = nullptr;
    countdown_ = nullptr;
    // The callback is moved out and run last, when the state is already reset, so it may call show
    // for the other kind without its new callback being overwritten.
    auto done = std::move(onClosed_);
    onClosed_ = nullptr;
    if (done) done(rewarded);
}
