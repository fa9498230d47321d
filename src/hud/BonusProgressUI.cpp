/*
 * Shows a level's score bonus as a bar covering a 50 percent band, with six step labels under it.
 * Each update reads the total score, turns it into a band, a fill fraction and a step, moves the
 * fill, and then pulses the label of that step. The last band and step shown are remembered, so
 * that label texts are rewritten only when the band changes.
 */
#include "hud/BonusProgressUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"

#include <algorithm>
#include <cmath>
#include <string>

// Piecewise linear lookup: with keys (0, 0), (0.5, 0.8) and (1, 1), an input of 0.25 gives 0.4.
// Inputs before the first key or past the last take that key's value, and without keys the input
// comes back unclamped.
float CustomRemap::evaluate(float x) {
    if (keys.empty()) return x;
    if (!sorted_) {
        std::sort(keys.begin(), keys.end());
        sorted_ = true;
    }
    x = std::clamp(x, 0.0f, 1.0f);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].first < x) continue;
        if (i == 0) return keys[0].second;
        const auto [x0, y0] = keys[i - 1];
        const auto [x1, y1] = keys[i];
        return x1 > x0 ? y0 + (y1 - y0) * (x - x0) / (x1 - x0) : y1;
    }
    return keys.back().second;
}

// A total of 700 against a mean of 100 gives a bonus of about 70: band 50, fraction 0.4, step 2,
// whose label reads +70%. A mean of zero or less counts as no bonus.
BonusProgressUI::Reading BonusProgressUI::read(float totalLevelScore, float meanScore) {
    Reading r;
    const float perMean = meanScore > 0 ? totalLevelScore / meanScore : 0;
    // The small offset lifts a bonus that lands exactly on a step just past it, so that rounding
    // in the divisions below does not drop it to the step before.
    r.bonus = std::clamp(0.0001f + perMean * 10, 0.0001f, 300.0f);
    // Handled apart because the general formula would open a new band at 300; the bar stays on the
    // 250 band with its last step lit.
    if (r.bonus >= 300) {
        r.full = true;
        r.bandStart = 250;
        r.highlight = 5;
        r.fraction = 1;
        return r;
    }
    r.bandStart = int(std::floor(r.bonus / 50)) * 50;
    r.fraction = (r.bonus - float(r.bandStart)) / 50;
    r.highlight = std::clamp(int(std::floor(r.fraction / 0.2f)), 0, 5);
    return r;
}

BonusProgressUI* BonusProgressUI::create(wd::Transform* parent, float width) {
    const wd::Theme& theme = wd::Theme::current();
    wd::GameObject* group = wd::GameObject::create("BonusProgress", parent);
    auto* bar = group->addComponent<BonusProgressUI>();
    wd::UISprite* track = wd::UIBuilder::panel(&group->transform(), "BonusTrack", {width, 14});
    track->color = wd::Color::bytes(210, 204, 190);
    bar->fill = wd::UIBuilder::panel(&track->transform(), "BonusFill", {width, 14});
    bar->fill->color = wd::Color::bytes(227, 113, 21);
    bar->fill->setFillDirection(wd::FillDirection::Horizontal);
    bar->fill->setFillAmount(0);
    for (size_t i = 0; i < bar->labels.size(); ++i) {
        wd::Label* l = wd::UIBuilder::label(&group->transform(), "BonusStep" + std::to_string(i), "", theme.smallSize - 3,
                                            wd::Color::bytes(50, 50, 50));
        // Six labels mark five equal intervals, from the left end of the track to the right.
        l->transform().setLocalPosition({-width / 2 + width * float(i) / 5, -22, 0});
        bar->labels[i] = l;
    }
    return bar;
}

void BonusProgressUI::refresh(bool smooth) {
    if (!fill || !labels[0]) return; // not built yet
    const PlayerPersistentData* profile = PlayerPersistentData::gInstance();
    const float total = profile && levelID >= 0 ? profile->GetTotalLevelScore(levelID) : 0;
    const Reading r = read(total, meanScore);
    const auto name = [&](int start) {
        for (size_t i = 0; i < labels.size(); ++i)
            if (labels[i]) labels[i]->setText("+" + std::to_string(start + 10 * int(i)) + "%");
    };
    if (r.full) {
        // The flag keeps the labels from being set again on each update while the bar is full.
        if (!shownFull_) name(250);
        shownFull_ = true;
        // These are the labels just shown, so a drop back into the 250 band need not rewrite them.
        lastBand_ = 250;
        lastIndex_ = 5;
        return; // the fill stays as it was
    }
    shownFull_ = false;
    if (r.bandStart != lastBand_) name(r.bandStart);
    lastBand_ = r.bandStart;
    lastIndex_ = r.highlight;
    const float target = remap.evaluate(r.fraction);
    // A smooth call covers a twentieth of the remaining gap: from 0 towards 0.4 the fill goes to
    // 0.02, then 0.039.
    fill->setFillAmount(smooth ? fill->fillAmount() + (target - fill->fillAmount()) * 0.05f : target);
}

void BonusProgressUI::update() {
    // Must come first, since it sets the step that the loop below enlarges, by up to 12 percent.
    refresh(true);
    // The step reached pulses; the others rest.
    const float pulse = 1 + 0.12f * float(0.5 + 0.5 * std::sin(wd::Time::unscaledTime() * 6));
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i]) labels[i]->transform().setLocalScale(wd::Vec3(int(i) == lastIndex_ ? pulse : 1.0f));
}
