/*
 * Steps through the samples of the colours page and checks three things against each other: what a
 * row shows, what CustomizeManager holds as chosen, and what the wallet paid for. Stepping onto a
 * free or owned sample chooses it, while a locked one is only shown until it is bought. The last
 * test follows the choices out of the page, into the menu's own objects and then into a run
 * started from it.
 */
#include "MenuFixture.h"

#include "core/CustomizeManager.h"
#include "core/GameController.h"
#include "core/GameFlowData.h"
#include "core/Ground.h"
#include "core/RandomHexagon.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/GradientBackground.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/PlayerPersistentData.h"
#include "ui/MenuController.h"
#include "ui/ScreenStack.h"
#include "ui/UICustomColor.h"
#include "ui/UIMenu.h"
#include "support/Wallet.h"

using wdtest::MenuFixture;
using Part = UICustomColor::Part;

namespace {

// The colours page on the real menu, over the built-in samples (free ones first, dearer ones after).
class CustomColorTest : public MenuFixture {
protected:
    // The screen is opened on the stack directly and its panel looked up two frames later. A
    // failed assertion here makes GoogleTest skip the test's body, so the tests can use the page
    // without checking it again.
    void SetUp() override {
        open(scenes::kMenu);
        ScreenStack::gInstance()->open(std::make_unique<CustomColorScreen>());
        frames->step(2);
        page = ScreenStack::gInstance()->panelAs<UICustomColor>(CustomColorScreen::kPanel);
        ASSERT_NE(page, nullptr);
    }
    PlayerPersistentData& profile() { return *PlayerPersistentData::gInstance(); }
    // Reads the choice in force, not the sample on show; the two differ while a row stands on a
    // locked sample.
    int chosen(Part part) {
        switch (part) {
        case Part::Background: return CustomizeManager::backgroundColor().id;
        case Part::Ground: return CustomizeManager::groundColor().id;
        case Part::Element: return CustomizeManager::element().id;
        default: return CustomizeManager::backgroundMusic().id;
        }
    }
    // The first sample of the part that costs coins.
    int firstLocked(Part part) {
        // Ids run from 0 in the order of the row. With nothing for sale the result is -1, which a
        // caller has to rule out before using it as an index.
        for (int id = 0; id < UICustomColor::SampleCount(part); ++id)
            if (UICustomColor::Price(part, id) > 0) return id;
        return -1;
    }
    GameFlowData& hub() { return *GameFlowData::gInstance(); }
    wd::GradientBackground& sky() { return *wd::GameObject::find("Sky")->getComponent<wd::GradientBackground>(); }
    UICustomColor* page = nullptr;
};

const Part kParts[] = {Part::Background, Part::Ground, Part::Element, Part::Music};

TEST_F(CustomColorTest, EachPartStepsThroughItsSamplesChoosingTheFreeOnesAndStopsAtBothEnds) {
    EXPECT_EQ(page->musicLabel->text(), "1") << "a fresh profile hears the first tune";
    for (Part part : kParts) {
        // Adds the part's first item name to a failure message, which would otherwise not tell
        // which round of the loop failed.
        SCOPED_TRACE(UICustomColor::ItemName(part, 0));
        const int count = UICustomColor::SampleCount(part);
        const int locked = firstLocked(part);
        // With ids 0 and 1 free, the last free sample differs from the starting one; otherwise the
        // later check on locked - 1 could pass without a step having chosen anything. It also
        // stops the test on the -1 of a part with nothing for sale.
        ASSERT_GE(locked, 2) << "a few free samples to choose from, then dearer ones";
        UICustomColor::PartRow& row = page->rows[size_t(part)];
        EXPECT_EQ(chosen(part), 0);
        EXPECT_FALSE(row.prev->interactable());
        // The handler is called directly, past the disabled button, so the row's limit has to hold
        // in the page itself.
        page->ClickPrev(part);
        EXPECT_EQ(row.shown, 0) << "no step back from the first sample";

        // From 0, count - 1 steps reach the end. With six samples and the first price at id 3,
        // say, five steps show id 5 while the choice stays at id 2, the last free one passed.
        for (int id = 1; id < count; ++id) page->ClickNext(part);
        EXPECT_EQ(row.shown, count - 1);
        EXPECT_FALSE(row.next->interactable());
        page->ClickNext(part);
        EXPECT_EQ(row.shown, count - 1) << "no wrap-around after the last";
        EXPECT_EQ(chosen(part), locked - 1) << "a sample that costs coins is only looked at";
        EXPECT_TRUE(row.unlock->gameObject().activeSelf());
        EXPECT_FALSE(row.value->gameObject().activeSelf());

        while (row.shown > 0) page->ClickPrev(part);
        // The way back crosses the free samples again and chooses them in turn, ending on the
        // first.
        EXPECT_EQ(chosen(part), 0);
        EXPECT_FALSE(row.unlock->gameObject().activeSelf());
        EXPECT_EQ(row.value->text(), "1 / " + std::to_string(count));
    }
    // The loop left the music row on id 0. One step makes the id 1, which is stored as 1 but shown
    // as 2, since the label counts from one.
    page->ClickNextMusic();
    EXPECT_EQ(page->musicLabel->text(), "2");
    EXPECT_EQ(wd::Prefs::getInt("BackgroundMusic"), 1);
}

TEST_F(CustomColorTest, ASampleThatCostsCoinsIsBoughtThroughTheWalletAndChosen) {
    const int locked = firstLocked(Part::Background);
    const int price = UICustomColor::Price(Part::Background, locked);
    UICustomColor::PartRow& row = page->rows[Part::Background];
    while (row.shown < locked) page->ClickNextBackground();
    EXPECT_EQ(row.unlockLabel->text(), std::to_string(price));

    // One coin short is the nearest balance that must be refused. The wallet changes without the
    // page taking part, so Refresh comes before the button's state is read.
    wdtest::setBalance(profile(), price - 1);
    page->Refresh();
    EXPECT_FALSE(row.unlock->interactable()) << "too few coins: the price shows but cannot be paid";
    // Called past the disabled button, the purchase itself has to refuse: coins, ownership and
    // choice all stay as they were.
    page->ClickUnlock(Part::Background);
    EXPECT_EQ(profile().Coin(), price - 1);
    EXPECT_FALSE(UICustomColor::Owned(Part::Background, locked));
    EXPECT_EQ(chosen(Part::Background), locked - 1);

    // The 10 coins above the price must be what is left, which shows that the exact price was
    // taken.
    wdtest::setBalance(profile(), price + 10);
    page->Refresh();
    ASSERT_TRUE(row.unlock->interactable());
    row.unlock->click();
    EXPECT_EQ(profile().Coin(), 10);
    EXPECT_TRUE(profile().hasShopItem(UICustomColor::ItemName(Part::Background, locked), locked));
    EXPECT_EQ(chosen(Part::Background), locked);
    EXPECT_EQ(sky().top, hub().backgroundColorSamples[size_t(locked)].gradientTop) << "the menu's sky takes it at once";
    page->ClickUnlock(Part::Background);
    EXPECT_EQ(profile().Coin(), 10) << "owned: no second payment";

    // Once owned it is chosen by stepping onto it, for free.
    page->ClickPrevBackground();
    page->ClickNextBackground();
    EXPECT_EQ(chosen(Part::Background), locked);
    EXPECT_EQ(profile().Coin(), 10);
}

TEST_F(CustomColorTest, ChoicesChangeTheMenuAtOnceAndTheNextRunFromItsStart) {
    // These objects are fetched before the choices are made and read afterwards, so the page has
    // to change them in place. The first clip is kept aside because the same audio source gets the
    // new one.
    auto* ground = wd::GameObject::find("Ground")->getComponent<wd::SpriteRenderer>();
    wd::AudioSource& music = *MenuController::Instance()->bgMusic;
    const auto firstClip = music.clip;
    page->ClickNextBackground();
    page->ClickNextGround();
    page->ClickNextGround();
    page->ClickNextElement();
    page->ClickNextElement(); // the triangle
    page->ClickNextMusic();
    // The index equals the steps taken from the first sample: one for the sky, two for the ground.
    // Both are copied here, as they are compared again in the run's scene.
    const BackgroundColor skyChoice = hub().backgroundColorSamples[1];
    const GroundColor groundChoice = hub().groundColorSamples[2];
    EXPECT_EQ(sky().top, skyChoice.gradientTop);
    EXPECT_EQ(sky().bottom, skyChoice.gradientBot);
    EXPECT_EQ(ground->color, groundChoice.color);
    EXPECT_NE(music.clip, firstClip);
    for (wd::Transform* shape : wd::GameObject::find("Decorations")->transform().children())
        EXPECT_EQ(shape->gameObject().getComponent<wd::SpriteRenderer>()->shape().points.size(), 3u)
            << "the menu's sky shows triangles";

    // A run started afterwards: its sky, its ground pieces and its background shapes.
    MenuController::Instance()->LoadLevel(hub().levelList.front(), false);
    // Waits for the scene and its controller together, for at most 600 frames, because the checks
    // below reach the background shapes through the controller.
    ASSERT_TRUE(frames->stepUntil([&] { return active() == scenes::kGameplay && GameController::instance(); }, 600));
    frames->step(5);
    auto* runSky = wd::GameObject::find("Background")->getComponent<wd::GradientBackground>();
    EXPECT_EQ(runSky->top, skyChoice.gradientTop);
    EXPECT_EQ(runSky->bottom, skyChoice.gradientBot);
    const auto pieces = engine->scene().findObjectsOfType<Ground>();
    // Counts the pieces compared, since the loop would pass without checking anything if no piece
    // took the colour.
    int recoloured = 0;
    for (Ground* piece : pieces)
        if (piece->isUpdateColor) {
            EXPECT_EQ(piece->getComponent<wd::SpriteRenderer>()->color, groundChoice.color);
            ++recoloured;
        }
    EXPECT_GT(recoloured, 0);
    RandomHexagon* layer = GameController::instance()->hexaLevel1.get();
    ASSERT_NE(layer, nullptr);
    for (wd::Transform* shape : layer->transform().children())
        if (shape->gameObject().activeSelf())
            EXPECT_EQ(shape->gameObject().getComponent<wd::SpriteRenderer>()->shape().points.size(), 3u) << "triangles";

    // A change during the run recolours the ground already there.
    CustomizeManager::setGroundColor(hub().groundColorSamples[0]);
    // The pieces are the ones found before the change, so the new colour must reach objects
    // already in the scene.
    for (Ground* piece : pieces)
        if (piece->isUpdateColor) EXPECT_EQ(piece->getComponent<wd::SpriteRenderer>()->color, hub().groundColorSamples[0].color);
}

} // namespace
