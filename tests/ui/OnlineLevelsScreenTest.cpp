// The online levels' page on the menu against the embedded cloud: an empty list says so, a page
// that cannot load says why and offers Retry, which loads it once the cloud is back; paging stops
// at the first and the 99th page, and only the answer for the tab shown now is used.
#include "OnlineMenuFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "ui/ScreenStack.h"
#include "ui/UIOnlineLevel.h"

namespace wdtest {

class OnlineLevelsScreenTest : public OnlineMenuFixture {
protected:
    UIOnlineLevel& page() { return *ScreenStack::gInstance()->panelAs<UIOnlineLevel>(OnlineLevelsScreen::kPanel); }
    // Frames (with real time for the server's threads) until the page has answered.
    std::string settle() {
        pumpUntil([this] { return page().state() != "loading"; });
        return page().state();
    }
    void openPage() {
        open(scenes::kMenu);
        ScreenStack::gInstance()->open(std::make_unique<OnlineLevelsScreen>());
        frames->step(5);
    }
};

TEST_F(OnlineLevelsScreenTest, AFailedPageSaysSoAndRetryLoadsItOnceTheCloudIsBack) {
    openPage();
    EXPECT_EQ(settle(), "empty");
    EXPECT_EQ(page().lblEmpty->text(), "No online levels yet. Upload one from My levels!");

    CloudSetup::Stop();
    page().LoadOnlineLevelList();
    EXPECT_EQ(settle(), "failed") << "never a page loading for ever";
    EXPECT_NE(page().lblFail->text().find("Retry"), std::string::npos);
    EXPECT_TRUE(page().canClickArrow);

    std::string error;
    ASSERT_TRUE(CloudSetup::Start("local", dir.path(), &error)) << error;
    page().btnRetry->click();
    EXPECT_EQ(settle(), "empty");
}

TEST_F(OnlineLevelsScreenTest, PagingStopsAtTheEndsAndOnlyTheLatestTabsAnswerIsShown) {
    openPage();
    settle();
    page().ClickPrev();
    EXPECT_EQ(page().currentIndex, 0);
    page().ClickNext();
    EXPECT_EQ(page().lblCurrentPage->text(), "Page 2");
    EXPECT_EQ(settle(), "empty");
    EXPECT_EQ(page().lblEmpty->text(), "No more levels here.");
    page().currentIndex = OnlineLevelManager::MAX_PAGES - 1;
    page().ClickNext();
    EXPECT_EQ(page().currentIndex, OnlineLevelManager::MAX_PAGES - 1) << "page 99 is the last";

    // Three tabs pressed before any answers: the page ends on the last one's answer.
    page().ClickTab(OnlineLevelSortType::Rate);
    page().ClickTab(OnlineLevelSortType::Favourite);
    page().ClickTab(OnlineLevelSortType::MyLevel);
    EXPECT_EQ(settle(), "empty");
    for (int i = 0; i < 30; ++i) frames->step(1);
    EXPECT_EQ(page().currentSortType, OnlineLevelSortType::MyLevel);
    EXPECT_EQ(page().currentIndex, 0);
    EXPECT_EQ(page().lblEmpty->text(), "You have not uploaded a level yet: upload one from My levels.");

    page().inputSearch->setValue("saw");
    page().btnSearch->click();
    EXPECT_EQ(settle(), "empty");
    EXPECT_EQ(page().lblEmpty->text(), "No level's name starts with \"saw\".");
}

} // namespace wdtest
