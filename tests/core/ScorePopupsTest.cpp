/*
 * Follows the score pop-ups through one level: they appear for points of a run, merge, fade, are
 * limited in number and vanish with a new run. They are created for the controller after play and
 * then react to its score alone.
 */
#include "GameFixture.h"
#include "core/ScorePopups.h"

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
    // 12 + 30 gives the "+42 DAMAGE" below. The newest kind stands first in the list.
    gc->score.addScore(30, SCORE_TYPE::DAMAGE); // within half a second: the same pop-up
    const std::vector<std::string> expected = {"+42 DAMAGE", "DISMEMBER +281", "BONE BREAK +40", "+100 AIR"};
    EXPECT_EQ(popups->shownTexts(), expected);

    // They fade in unscaled time: a pause does not keep them.
    wd::Time::setTimeScale(0);
    driver.step(120);
    EXPECT_TRUE(popups->shownTexts().empty());
    wd::Time::setTimeScale(1);

    // Four pop-ups were shown together above, so the limit is at least 4; flips must therefore
    // open one each and not add up as damage does.
    for (int i = 0; i < 9; ++i) gc->score.addScore(200, SCORE_TYPE::FLIP);
    EXPECT_EQ(popups->shownTexts().size(), popups->maxShown);
    gc->startNewGame(0, -1, -1);
    EXPECT_TRUE(popups->shownTexts().empty()) << "a new run starts with none";
}
