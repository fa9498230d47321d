/*
 * Shows online levels one page at a time, chosen by tabs, arrows or a search by name. These
 * controls change the page index, sort type or search words and end in LoadOnlineLevelList(),
 * which shows the loading group and asks OnlineLevelManager for the page. The answer goes to
 * showLevels() or showFailure(), unless a newer request has been made since. Once a load has
 * begun, one of three groups is visible at a time, and state() works out the situation from them
 * instead of keeping a variable.
 */
#include "ui/UIOnlineLevel.h"

#include "online/InternetController.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISprite.h"
#include "ui/MenuPanels.h"
#include "ui/OnlineLevelItemUI.h"
#include "ui/ScreenStack.h"
#include "ui/UIPopupOnlineLevelSelected.h"

namespace {

constexpr wd::Vec2 kPanelSize{1120, 640};
// A tab's index is cast straight to OnlineLevelSortType in build() and LoadOnlineLevelList(), so
// these captions must stay in the order of that enum.
const char* const kTabNames[UIOnlineLevel::kTabs] = {"New", "Best rated", "Most played", "Recent", "Favourites", "Mine"};

void tint(wd::Button* b, bool active) {
    const wd::Theme& th = wd::Theme::current();
    if (!b) return;
    if (auto* s = b->getComponent<wd::UISprite>()) s->color = active ? th.primary : th.secondary;
    if (auto* l = b->getComponentInChildren<wd::Label>(true)) l->color = active ? th.primaryText : th.text;
}

} // namespace

UIOnlineLevel* UIOnlineLevel::build(wd::Transform* parent) {
    const wd::Theme& th = wd::Theme::current();
    auto* ui = menu::newScreen<UIOnlineLevel>(parent, OnlineLevelsScreen::kPanel);
    ui->transform().setLocalPosition({0, -30, 0});
    menu::ScreenFrame frame = menu::buildScreenFrame(*ui, kPanelSize, "Online levels", ScreenStack::GoBack);
    wd::Transform* p = frame.panel;
    wd::Ref<UIOnlineLevel> self(ui);
    for (int i = 0; i < kTabs; ++i) {
        wd::Button* tab = wd::UIBuilder::button(p, std::string("Tab") + std::to_string(i), kTabNames[i], {164, 44}, false);
        // Subtracting 2.5 centres six tabs: the first lands at x = -440 and the last at 440. Steps
        // of 176 leave 12 units between tabs 164 wide.
        tab->transform().setLocalPosition({(float(i) - 2.5f) * 176, 222, 0});
        tab->clicked.add([self, i] {
            if (self) self->ClickTab(OnlineLevelSortType(i));
        });
        ui->tabs[size_t(i)].reset(tab);
    }
    wd::GameObject* levels = wd::GameObject::create("levelGroup", p);
    ui->levelGroup.reset(levels);
    for (int i = 0; i < OnlineLevelManager::MAX_LEVEL_IN_GROUP; ++i) {
        OnlineLevelItemUI* item = OnlineLevelItemUI::build(&levels->transform(), "Level" + std::to_string(i + 1));
        // Four on the first row, three centred below.
        const bool top = i < 4;
        // The top row runs from -1.5 * 266 = -399 to 399; below it, items 4, 5 and 6 land at -266,
        // 0 and 266.
        const float x = top ? (float(i) - 1.5f) * 266 : (float(i - 4) - 1) * 266;
        item->transform().setLocalPosition({x, top ? 84.0f : -124.0f, 0});
        // The pop-up can outlive this screen, so its callback holds the Ref too. A change made
        // there reloads the page now selected, not the one from which the pop-up was opened.
        item->onSelect = [self](const wd::DocumentSnapshot& level) {
            UIPopupOnlineLevelSelected* popup = UIPopupOnlineLevelSelected::Show(level);
            popup->onListChanged = [self] {
                if (self) self->LoadOnlineLevelList();
            };
        };
        ui->levelSelectUis[size_t(i)].reset(item);
    }
    ui->lblEmpty.reset(wd::UIBuilder::label(&levels->transform(), "lblEmpty", "", th.bodySize, th.mutedText));
    wd::GameObject* loading = wd::GameObject::create("loadingGroup", p);
    ui->loadingGroup.reset(loading);
    wd::UIBuilder::label(&loading->transform(), "Loading", "Loading levels...", th.bodySize, th.mutedText);
    wd::GameObject* fail = wd::GameObject::create("failGroup", p);
    ui->failGroup.reset(fail);
    ui->lblFail.reset(wd::UIBuilder::label(&fail->transform(), "lblFail", "", th.bodySize, th.text));
    ui->lblFail->overflow = wd::Label::Overflow::Wrap;
    ui->lblFail->setWidth(640);
    ui->lblFail->transform().setLocalPosition({0, 40, 0});
    ui->btnRetry.reset(wd::UIBuilder::button(&fail->transform(), "btnRetry", "Retry", {200, 56}));
    ui->btnRetry->transform().setLocalPosition({0, -50, 0});
    ui->btnRetry->clicked.add([self] {
        if (self) self->LoadOnlineLevelList();
    });
    fail->setActive(false);

    ui->btnPrev.reset(wd::UIBuilder::button(p, "btnPrev", "<", {80, 48}, false));
    ui->btnPrev->transform().setLocalPosition({-120, -270, 0});
    ui->btnPrev->clicked.add([self] {
        if (self) self->ClickPrev();
    });
    ui->lblCurrentPage.reset(wd::UIBuilder::label(p, "lblCurrentPage", "Page 1", th.bodySize));
    ui->lblCurrentPage->transform().setLocalPosition({0, -270, 0});
    ui->btnNext.reset(wd::UIBuilder::button(p, "btnNext", ">", {80, 48}, false));
    ui->btnNext->transform().setLocalPosition({120, -270, 0});
    ui->btnNext->clicked.add([self] {
        if (self) self->ClickNext();
    });
    ui->inputSearch.reset(wd::UIBuilder::inputField(p, "inputSearch", "Level name", 250));
    ui->inputSearch->characterLimit = 40;
    ui->inputSearch->transform().setLocalPosition({290, -270, 0});
    ui->inputSearch->onSubmit.add([self](const std::string&) {
        if (self) self->ClickSearch();
    });
    ui->btnSearch.reset(wd::UIBuilder::button(p, "btnSearch", "Search", {120, 48}, false));
    ui->btnSearch->transform().setLocalPosition({485, -270, 0});
    ui->btnSearch->clicked.add([self] {
        if (self) self->ClickSearch();
    });
    ui->gameObject().setActive(true);
    return ui;
}

// A visit after a failed load tries again by itself, with the same page and sort type. The check
// for deleted levels is not repeated then, since loadedOnce_ is already true.
void UIOnlineLevel::SShow() {
    GameUI::SShow();
    // The first opening loads the newest levels; later ones keep the page the player left.
    if (!loadedOnce_ || state() == "failed") {
        // Levels deleted since drop out of the favourites, recents and uploads, once a visit.
        if (!loadedOnce_) OnlineLevelManager::CheckLevelsExist();
        loadedOnce_ = true;
        LoadOnlineLevelList();
    }
}

// The order of the tests matters: lblEmpty keeps its text from the last page that loaded, so it
// counts only when neither the failure nor the loading group is up.
std::string UIOnlineLevel::state() const {
    if (failGroup && failGroup->activeSelf()) return "failed";
    if (loadingGroup && loadingGroup->activeSelf()) return "loading";
    if (lblEmpty && !lblEmpty->text().empty()) return "empty";
    return "levels";
}

void UIOnlineLevel::LoadOnlineLevelList() {
    levelGroup->setActive(false);
    failGroup->setActive(false);
    loadingGroup->setActive(true);
    lblCurrentPage->setText("Page " + std::to_string(currentIndex + 1));
    for (int i = 0; i < kTabs; ++i) tint(tabs[size_t(i)].get(), OnlineLevelSortType(i) == currentSortType);
    tint(btnSearch.get(), currentSortType == OnlineLevelSortType::Search);
    // The arrows stay locked until an answer arrives, so quick presses cannot run through several
    // pages. Tabs and search stay usable, which is why answers can overlap.
    canClickArrow = false;
    // Each load takes the next number. If request 5 is still under way when 6 starts, the answer
    // to 5 finds request_ at 6 and is dropped, even if it comes last.
    const uint64_t request = ++request_;
    const int page = currentIndex;
    const OnlineLevelSortType type = currentSortType;
    wd::Ref<UIOnlineLevel> self(this);
    OnlineLevelManager::GetDocumentsSnapShotOnlineVer2(page, type, currentSortPeriod, currentSearch)
        .then([self, request](wd::Task<OnlineLevelManager::Page>& answer) {
            UIOnlineLevel* ui = self.get();
            // A newer request is under way: this answer is for a page no longer shown.
            if (!ui || ui->request_ != request) return;
            if (answer.isSucceeded()) ui->showLevels(answer.result());
            else ui->showFailure(answer.errorMessage());
        });
}

void UIOnlineLevel::showLevels(const OnlineLevelManager::Page& page) {
    loadingGroup->setActive(false);
    levelGroup->setActive(true);
    canClickArrow = true;
    size_t shown = 0;
    for (size_t i = 0; i < levelSelectUis.size(); ++i) {
        std::optional<wd::DocumentSnapshot> level;
        // Slots beyond the end of the page get an empty optional, which clears what an earlier
        // page left there: with 5 documents, slots 0 to 4 get a level and the rest get none.
        if (i < page.documents.size()) level = page.documents[i];
        if (OnlineLevelItemUI* item = levelSelectUis[i].get()) item->SetLevel(level);
        // A snapshot whose document does not exist fills a slot but is not counted, so a page made
        // up of these still shows the empty text.
        if (level && level->exists()) ++shown;
    }
    std::string empty = "No online levels yet. Upload one from My levels!";
    // Tested first, so a page past the end says there are no more levels, whatever the tab or
    // search.
    if (currentIndex > 0) empty = "No more levels here.";
    else if (currentSortType == OnlineLevelSortType::Search) empty = "No level's name starts with \"" + currentSearch + "\".";
    else if (currentSortType == OnlineLevelSortType::MyLevel)
        empty = "You have not uploaded a level yet: upload one from My levels.";
    else if (OnlineLevelManager::ListOf(currentSortType)) empty = "Nothing here yet: the levels you play or favour come here.";
    // The text is cleared when levels are shown, because state() takes any text here to mean an
    // empty page.
    lblEmpty->setText(shown > 0 ? "" : empty);
}

// The cause goes to the log and the player gets a general message. The arrows are unlocked too, so
// besides Retry the player can move to another page.
void UIOnlineLevel::showFailure(const std::string& why) {
    wd::Log::warning("Online levels: the page did not load: " + why);
    loadingGroup->setActive(false);
    failGroup->setActive(true);
    canClickArrow = true;
    lblFail->setText("You are offline or the server cannot be reached, so no levels can be shown.\n"
                     "Check your connection and press Retry.");
}

// Does nothing when page, sort and period are unchanged. Reloading the same page, as Retry does,
// must therefore call LoadOnlineLevelList() directly.
void UIOnlineLevel::TryLoadOnlineLevelList(int index, OnlineLevelSortType sortType, OnlineLevelSortPeriod period) {
    if (index == currentIndex && sortType == currentSortType && period == currentSortPeriod) return;
    currentIndex = index;
    currentSortType = sortType;
    currentSortPeriod = period;
    LoadOnlineLevelList();
}

void UIOnlineLevel::ClickTab(OnlineLevelSortType type) {
    if (type == currentSortType) return;
    TryLoadOnlineLevelList(0, type, OnlineLevelSortPeriod::AllTime);
}

// Blank input is ignored; other words are kept as typed, outer spaces included. This skips
// TryLoadOnlineLevelList(), which does not compare the words and would take a second search from
// page 1 for no change.
void UIOnlineLevel::ClickSearch() {
    const std::string words = inputSearch ? inputSearch->value() : std::string();
    if (words.find_first_not_of(" \t") == std::string::npos) return;
    currentSearch = words;
    currentIndex = 0;
    currentSortType = OnlineLevelSortType::Search;
    LoadOnlineLevelList();
}

void UIOnlineLevel::ClickNext() {
    // currentIndex counts from 0, so the last page allowed is MAX_PAGES - 1. An empty page does
    // not stop the arrow before that.
    if (!canClickArrow || currentIndex >= OnlineLevelManager::MAX_PAGES - 1) return;
    TryLoadOnlineLevelList(currentIndex + 1, currentSortType, OnlineLevelSortPeriod::AllTime);
}

void UIOnlineLevel::ClickPrev() {
    // Index 0 is shown as "Page 1", and there is nothing before it.
    if (!canClickArrow || currentIndex <= 0) return;
    TryLoadOnlineLevelList(currentIndex - 1, currentSortType, OnlineLevelSortPeriod::AllTime);
}
