#include "hud/ScorePopups.h"

#include "core/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UIRoot.h"

#include <algorithm>

ScorePopups* ScorePopups::create(GameController* gc) {
    wd::UIRoot* root = wd::UIRoot::create("ScorePopups");
    wd::GameObject* column = wd::GameObject::create("PopupColumn", &root->transform());
    auto* anchor = column->addComponent<wd::UIAnchor>();
    anchor->side = wd::UIAnchor::Side::Top;
    anchor->offset = wd::Vec2(0, -122); // the newest slides in from a line higher, clear of the name plate
    auto* popups = column->addComponent<ScorePopups>();
    popups->gc_ = gc;
    return popups;
}

std::string ScorePopups::labelFor(SCORE_TYPE type, int64_t amount) {
    const std::string points = "[F5A623]+" + std::to_string(amount) + "[-]";
    switch (type) {
    case SCORE_TYPE::DAMAGE: return points + " DAMAGE";
    case SCORE_TYPE::AIR: return points + " AIR";
    case SCORE_TYPE::FLIP: return points + " FLIP";
    case SCORE_TYPE::BONEBREAK: return "[FFFFFF]BONE BREAK[-] " + points;
    case SCORE_TYPE::VEHICLE: return points + " WRECK";
    case SCORE_TYPE::DISMEMBER: return "[E8413C]DISMEMBER[-] " + points;
    }
    return points;
}

void ScorePopups::start() {
    if (!gc_) gc_ = GameController::instance();
    if (!gc_) return;
    listener_ = gc_->score.OnScoreAdded.add([this](int64_t amount, SCORE_TYPE type) { OnScoreAdded(amount, type); });
    // A new run starts with an empty column.
    stateListener_ = gc_->OnStateChange.add([this](GAMESTATE state) {
        if (state == GAMESTATE::PREGAME_READY) clear();
    });
}

void ScorePopups::onDestroy() {
    if (GameController* gc = GameController::instance(); gc && gc == gc_) {
        gc->score.OnScoreAdded.remove(listener_);
        gc->OnStateChange.remove(stateListener_);
    }
}

void ScorePopups::clear() {
    for (Popup& p : popups_) p.label->gameObject().destroy();
    popups_.clear();
}

void ScorePopups::OnScoreAdded(int64_t amount, SCORE_TYPE type) {
    if (amount <= 0) return;
    if (type == SCORE_TYPE::DAMAGE) // a hit while the last damage pop-up is fresh adds to it
        for (Popup& p : popups_)
            if (p.type == SCORE_TYPE::DAMAGE && p.age < damageMerge) {
                p.amount += amount;
                p.age = 0;
                p.label->setText(labelFor(type, p.amount));
                return;
            }
    wd::Label* label = wd::UIBuilder::label(&transform(), "Popup", labelFor(type, amount), 24);
    label->fontStyle = wd::FontStyle::Bold;
    label->effect = wd::TextEffect::Outline;
    label->effectColor = wd::Color(0.08f, 0.08f, 0.1f, 0.9f);
    popups_.push_front(Popup{label, type, amount, 0, lineHeight});
    while (popups_.size() > maxShown) {
        popups_.back().label->gameObject().destroy();
        popups_.pop_back();
    }
    layout(0); // points come in a physics step, after this frame's update: placed before drawing
}

std::vector<std::string> ScorePopups::shownTexts() const {
    std::vector<std::string> out;
    for (const Popup& p : popups_) out.push_back(p.label->plainText());
    return out;
}

void ScorePopups::update() { layout(wd::Time::unscaledDeltaTime()); }

void ScorePopups::layout(float dt) {
    // Each slides to its line, quickly but never past the one below it: the newest comes in from
    // above the first line, so the stack keeps its order and its gaps while it moves.
    const float step = std::min(1.0f, dt * 18);
    for (size_t i = 0; i < popups_.size(); ++i) {
        Popup& p = popups_[i];
        p.age += dt;
        const float life = p.age / lifetime;
        const float line = -lineHeight * float(i);
        p.y += (line - p.y) * step;
        if (i > 0) p.y = std::min(p.y, popups_[i - 1].y - lineHeight);
        p.label->transform().setLocalPosition(wd::Vec3(0, p.y, 0));
        // Pops in a little larger and fades over its last third.
        const float grow = std::max(0.0f, 1 - p.age / 0.15f);
        p.label->transform().setLocalScale(wd::Vec3(1 + 0.25f * grow));
        p.label->setAlpha(std::clamp(3 * (1 - life), 0.0f, 1.0f));
    }
    while (!popups_.empty() && popups_.back().age >= lifetime) {
        popups_.back().label->gameObject().destroy();
        popups_.pop_back();
    }
}
