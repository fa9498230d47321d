/*
 * Builds the rating prompt once, hidden, and then opens and closes it by switching one group on
 * and off. CheckShowRate asks RatePrompt whether an offer is due and picks which of two rate
 * buttons to show. Each answer closes the group before it passes the choice on to RatePrompt, and
 * since the handlers return unless IsOpen, a second answer to the same prompt does nothing. Only
 * the coin answer also touches the wallet and the coin counter.
 */
#include "hud/RateGameUI.h"

#include "dialogs/App.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/PromptLabel.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/Widget.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UIButtonCoin.h"
#include "services/RatePrompt.h"

namespace {
constexpr float kClickGuard = 0.2f;

wd::Button* promptButton(wd::Transform* parent, const char* name, const std::string& text, wd::Vec2 size, wd::Vec2 at,
                         bool primary) {
    wd::Button* b = wd::UIBuilder::button(parent, name, text, size, primary);
    b->transform().setLocalPosition(wd::Vec3(at, 0));
    return b;
}
} // namespace

RateGameUI* RateGameUI::create(wd::Transform* parent) {
    const wd::Theme& th = wd::Theme::current();
    wd::GameObject* holder = wd::GameObject::create("RateGame", parent);
    auto* ui = holder->addComponent<RateGameUI>();
    // Over the results and everything on them: the prompt is the one thing to answer. The shade
    // is the panel's sibling, since a widget's alpha carries down to its children.
    wd::GameObject* group = wd::GameObject::create("RateShade", &holder->transform());
    wd::UISprite* shade = wd::UIBuilder::shape(&group->transform(), "Shade", wd::ShapeStyle::rect(), {4000, 4000}, {0, 0},
                                               wd::Color(0, 0, 0, 0.45f), 60);
    // The shade takes the pointer over its 4000 by 4000 area, so clicks beside the panel do not
    // reach the results. Its depth of 60 keeps it just under the panel at 61.
    shade->raycastTarget = true;
    wd::UISprite* panel = wd::UIBuilder::panel(&group->transform(), "RatePanel", {560, 280});
    panel->depth = 61;
    panel->color = th.panel.withAlpha(1); // the busy results must not show through the question
    wd::Transform* p = &panel->transform();
    wd::Label* title = wd::UIBuilder::label(p, "RateTitle", "Enjoying Wreckdoll?", th.headingSize);
    title->fontStyle = wd::FontStyle::Bold;
    title->transform().setLocalPosition({0, 96, 0});
    wd::Label* text =
        wd::UIBuilder::label(p, "RateText", "Tell other players: rate it on the game's page.", th.bodySize, th.mutedText);
    text->transform().setLocalPosition({0, 46, 0});

    // This button and the coin one below share the same place, so only one of them may be active
    // at a time; CheckShowRate sees to that.
    wd::Button* normal = promptButton(p, "RateNormalButton", "Rate the game", {300, 60}, {0, -16}, true);
    normal->clicked.add([ui] { ui->RateNormal(); });
    ui->btnRateNormal.reset(normal);
    wd::Button* earn = promptButton(p, "RateEarnCoinButton", "Rate it: [F5A623]+10,000[-] coins", {340, 60}, {0, -16}, true);
    earn->clicked.add([ui] { ui->RateEarnCoin(); });
    ui->btnRateEarnCoin.reset(earn);
    wd::Button* later = promptButton(p, "RateLaterButton", "Later (Esc)", {200, 50}, {-110, -96}, false);
    wd::PromptLabel::attach(later, "Later (Esc)", "Later (B)");
    later->clicked.add([ui] { ui->RateLater(); });
    promptButton(p, "NeverRateButton", "Never", {200, 50}, {110, -96}, false)->clicked.add([ui] { ui->NeverRate(); });

    // The group is switched, not the holder that carries this component, so hiding the prompt
    // leaves the component itself active for the next offer.
    ui->rateGroup.reset(group);
    group->setActive(false);
    return ui;
}

bool RateGameUI::IsOpen() const {
    const wd::GameObject* group = rateGroup.get();
    return group && group->activeSelf();
}

void RateGameUI::CheckShowRate() {
    // This call counts the finished run as well as answering, so it belongs once to each showing
    // of the results and not in a repeated check.
    const RatePrompt::Offer offer = RatePrompt::CheckShowRate();
    if (offer == RatePrompt::Offer::None) return;
    const bool earn = offer == RatePrompt::Offer::RateEarnCoin;
    if (wd::Button* b = btnRateNormal.get()) b->gameObject().setActive(!earn);
    if (wd::Button* b = btnRateEarnCoin.get()) b->gameObject().setActive(earn);
    if (wd::GameObject* group = rateGroup.get()) group->setActive(true);
    // The focus goes to whichever rate button was just made active, never to the hidden one in the
    // same place.
    wd::KeyboardNavigation::focus(earn ? btnRateEarnCoin.get() : btnRateNormal.get());
}

void RateGameUI::RateEarnCoin() {
    if (!App::CanClick(this, kClickGuard) || !IsOpen()) return;
    wd::Button* from = btnRateEarnCoin.get();
    // The button's position is read while the prompt is still up; the coins fly from there to the
    // counter. If the button is gone they start from the default position.
    const wd::Vec3 start = from ? from->transform().position() : wd::Vec3{};
    hide();
    // Paid once ever: the coins and the mark that the game was rated are one stored step.
    PlayerPersistentData* wallet = PlayerPersistentData::gInstance();
    // Rated is tested first, so a game already marked as rated gets no second credit, and with no
    // wallet paid is false too. The page opens in every case, but the coins fly only when the
    // credit went through.
    const bool paid = !RatePrompt::Rated() && wallet && wallet->credit(RatePrompt::kCoinsForRating, "rated the game", [] {
        RatePrompt::MarkRated();
        return true;
    });
    RatePrompt::OpenGamePage();
    if (!paid) return;
    if (UIButtonCoin* counter = UIButtonCoin::gInstance()) counter->PlayFlyCoinEfx(RatePrompt::kCoinsForRating, start);
}

void RateGameUI::RateNormal() {
    if (!App::CanClick(this, kClickGuard) || !IsOpen()) return;
    hide();
    RatePrompt::RateNormal();
}

void RateGameUI::RateLater() {
    // Later and Never go without the click guard that the two rate buttons have; being open is
    // their only condition. The back key comes through here as well, from update.
    if (!IsOpen()) return;
    hide();
    RatePrompt::RateLater();
}

void RateGameUI::NeverRate() {
    if (!IsOpen()) return;
    hide();
    RatePrompt::NeverRate();
}

void RateGameUI::update() {
    if (IsOpen() && wd::Input::backDown()) RateLater();
}

void RateGameUI::hide() {
    if (wd::GameObject* group = rateGroup.get()) group->setActive(false);
}
