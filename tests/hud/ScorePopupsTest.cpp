/*
 * Checks how points scored in a run become short-lived labels: their text and order, when hits
 * merge, when labels vanish, and that stacked ones keep apart. Both tests open the game, create
 * the pop-ups and start a run, since points added before a run show nothing. Scores go in through
 * gc->score, and frames are stepped by hand between them.
 */
#include "core/GameFixture.h"
#include "hud/ScorePopups.h"
#include "platform/ui/Label.h"

#include <cmath>
#include <iterator>

using namespace wdtest;

namespace {
class ScorePopupsTest : public GameFixture {};
} // namespace

TEST_F(ScorePopupsTest, PointsShowWithTheirKindAndHitsAddUp) {
    play();
    ScorePopups* popups = ScorePopups::create(gc);
    driver.step(1);
    gc->score.addScore(100, SCORE_TYPE::AIR);
    EXPECT_TRUE(popups->shownTexts().empty()) << "points count only in a run";
    gc->startSimulate(0.5f);
    gc->score.addScore(100, SCORE_TYPE::AIR);
    gc->score.addScore(40, SCORE_TYPE::BONEBREAK);
    gc->score.addScore(281, SCORE_TYPE::DISMEMBER);
    gc->score.addScore(12, SCORE_TYPE::DAMAGE);
    driver.step(6);
    gc->score.addScore(30, SCORE_TYPE::DAMAGE); // within half a second: the same pop-up
    // The newest stands first. The two hits join as 12 + 30 = 42 and keep the place of the first.
    const std::vector<std::string> expected = {"+42 DAMAGE", "DISMEMBER +281", "BONE BREAK +40", "+100 AIR"};
    EXPECT_EQ(popups->shownTexts(), expected);

    // They fade in unscaled time: a pause does not keep them.
    wd::Time::setTimeScale(0);
    driver.step(120);
    EXPECT_TRUE(popups->shownTexts().empty());
    wd::Time::setTimeScale(1);

    // Flips do not merge as hits do, so nine of them run into the cap.
    for (int i = 0; i < 9; ++i) gc->score.addScore(200, SCORE_TYPE::FLIP);
    EXPECT_EQ(popups->shownTexts().size(), popups->maxShown);
    gc->startNewGame(0, -1, -1);
    EXPECT_TRUE(popups->shownTexts().empty()) << "a new run starts with none";
}

// A burst of points (a bone break right after an air bonus, a tear, hits) never draws one pop-up
// over another, in any frame, and each has an outline that reads on a pale sky.
TEST_F(ScorePopupsTest, ABurstStacksWithoutOverlapAndEveryPopupIsOutlined) {
    play();
    ScorePopups* popups = ScorePopups::create(gc);
    driver.step(1);
    gc->startSimulate(0.5f);
    const SCORE_TYPE burst[] = {SCORE_TYPE::AIR,       SCORE_TYPE::BONEBREAK, SCORE_TYPE::DAMAGE, SCORE_TYPE::DISMEMBER,
                                SCORE_TYPE::BONEBREAK, SCORE_TYPE::FLIP,      SCORE_TYPE::AIR};
    for (int frame = 0; frame < 90; ++frame) {
        // One score every fourth frame: frames 0 to 24 take the seven entries in turn, and the
        // remaining frames watch the labels move and fade.
        if (frame % 4 == 0 && frame / 4 < int(std::size(burst))) gc->score.addScore(45 + frame, burst[frame / 4]);
        driver.step(1);
        std::vector<wd::Label*> shown;
        for (wd::Transform* child : popups->transform().children())
            if (auto* label = child->gameObject().getComponent<wd::Label>(); label && !child->gameObject().destroyPending())
                shown.push_back(label);
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->effect, wd::TextEffect::Outline);
            for (size_t j = i + 1; j < shown.size(); ++j) {
                // The size is refreshed first so that it fits the label's present text, then
                // scaled as drawn.
                const auto halfHeight = [](wd::Label* l) {
                    l->refreshSize();
                    return l->height() * l->transform().localScale().y / 2;
                };
                const float gap = std::abs(shown[i]->transform().localPosition().y - shown[j]->transform().localPosition().y);
                // Heights of 20 and 30, for example, need centres at least 25 apart.
                ASSERT_GE(gap, halfHeight(shown[i]) + halfHeight(shown[j]))
                    << "frame " << frame << ": \"" << shown[i]->plainText() << "\" over \"" << shown[j]->plainText() << "\"";
            }
        }
    }
}
