/*
 * Exercises what one body part does when it is hit, broken or torn off: the points it earns, the
 * counters and lists it updates on the doll, its flash, its bone sprite and the slow motion it can
 * set off. The fixture launches a fresh doll above the flat level for each test, so the score
 * starts at zero. Damage is dealt by direct calls and can be checked at once, while a tear goes
 * through the scene and needs a step before its results can be read. The ground search runs on
 * contact flags that the test sets by hand.
 */
#include "GameFixture.h"
#include "core/StatsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/PlayerPersistentData.h"

using namespace wdtest;

namespace {

class DollPartTest : public GameFixture {
protected:
    void SetUp() override {
        play("Flat Test");
        doll()->transform().setPosition({0, 300, 0}); // clear of the floor: only the test's hits count
        driver.step(1);
        // Damage scores only during a run, so the launch belongs to the set-up.
        gc->startSimulate(0);
    }
    DollPart* part(const char* name) { return doll()->getPart(name); }
    // Removes the hinge joint itself instead of overloading it, so a tear comes without a hit and
    // earns no damage points. The part must still have its joint when this is called.
    void tear(const char* name) {
        wd::HingeJoint* joint = part(name)->partHingeJoint.get();
        joint->gameObject().scene().destroy(joint);
        driver.step(1);
    }
};

} // namespace

TEST_F(DollPartTest, HitsCountAboveTheMinimumAndBreakBonesAboveTheThreshold) {
    // The limits are read from the doll, so retuning them keeps the test valid as long as
    // partBreakForce stays above minDamage.
    const int minDamage = doll()->minDamage, breakForce = doll()->partBreakForce;
    DollPart* arm = part("RightArm");
    arm->Damage(minDamage, {0, 0, 0});
    EXPECT_EQ(gc->score.totalScore, 0) << "a hit of exactly the minimum does nothing";
    EXPECT_EQ(arm->lerping, 0);
    arm->Damage(minDamage + 1, {0, 0, 0});
    EXPECT_EQ(gc->score.damageScore, minDamage + 1);
    EXPECT_FLOAT_EQ(arm->lerping, arm->hitTime) << "the part flashes";
    arm->Damage(breakForce, {0, 0, 0});
    EXPECT_EQ(gc->score.boneBreakScore, 0) << "exactly the threshold breaks nothing";
    EXPECT_FALSE(arm->boneSpite->activeSelf());
    arm->Damage(breakForce + 1, {0, 0, 0});
    EXPECT_EQ(gc->score.boneBreakScore, breakForce + 1);
    // The breaking hit scores twice, once as damage and once as a bone break, so damageScore holds
    // all three hits that passed the minimum.
    EXPECT_EQ(gc->score.damageScore, minDamage + 1 + breakForce + breakForce + 1);
    EXPECT_TRUE(arm->boneSpite->activeSelf());
    EXPECT_EQ(doll()->listBreakPart, (std::vector<std::string>{"RightArm"}));
    EXPECT_EQ(doll()->totalArmBreak, 1);
}

TEST_F(DollPartTest, TheBoneShowsForHalfASecondOfGameTime) {
    PlayerPersistentData::gInstance()->setSlow(false);
    part("LeftKnee")->Damage(1000, {0, 0, 0});
    // The two waits bracket the limit: the bone is still up at 0.45 s and gone at 0.55 s.
    runFor(0.45);
    EXPECT_TRUE(part("LeftKnee")->boneSpite->activeSelf());
    runFor(0.1);
    EXPECT_FALSE(part("LeftKnee")->boneSpite->activeSelf());
}

TEST_F(DollPartTest, TornPartsScoreByTheirCountAndTakeNoMoreDamage) {
    tear("LeftFoot");
    EXPECT_EQ(gc->score.dismemberScore, 281) << "0.75 x 75 x 5 = 281.25";
    tear("Head");
    EXPECT_EQ(gc->score.dismemberScore, 281 + 562) << "1.25 x 75 x 6 = 562.5, halves to even";
    EXPECT_EQ(doll()->listTearedPart, (std::vector<std::string>{"LeftFoot", "Head"}));
    EXPECT_EQ(doll()->totalDismemberments, 2);
    const int64_t before = gc->score.totalScore;
    part("Head")->Damage(1000, {0, 0, 0});
    EXPECT_EQ(gc->score.totalScore, before) << "a torn part takes no damage";
    driver.step(5);
    EXPECT_EQ(doll()->totalDismemberments, 2) << "a part tears once";
}

TEST_F(DollPartTest, TheHipNeverTears) {
    // The flag is set from the start, yet the list of torn parts stays empty: on the hip it does
    // not mean that a tear was reported.
    EXPECT_TRUE(part("Hip")->teared);
    driver.step(10);
    EXPECT_TRUE(doll()->listTearedPart.empty());
}

TEST_F(DollPartTest, EachCorePartSlowsTimeOnlyAtItsFirstBreak) {
    DollPart* chest = part("Chest");
    chest->Damage(1000, {0, 0, 0});
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 0.5f);
    runFor(0.55);
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 1.0f);
    chest->Damage(1000, {0, 0, 0});
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 1.0f) << "a second break of the chest does not slow time";
    // Both breaks of the chest count, and they count as spine breaks, whereas the list names a
    // broken part only once.
    EXPECT_EQ(doll()->totalBoneBreaks, 2);
    EXPECT_EQ(doll()->totalSpineBreak, 2);
    EXPECT_EQ(doll()->listBreakPart, (std::vector<std::string>{"Chest"}));
    part("RightLeg")->Damage(1000, {0, 0, 0});
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 1.0f) << "limbs never slow time";
    // The spine has a first break of its own, which the chest has not used up although both feed
    // totalSpineBreak.
    part("Spine")->Damage(1000, {0, 0, 0});
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 0.5f);
}

TEST_F(DollPartTest, TheSlowMotionSettingTurnsItOff) {
    PlayerPersistentData::gInstance()->setSlow(false);
    part("Head")->Damage(1000, {0, 0, 0});
    EXPECT_FLOAT_EQ(wd::Time::timeScale(), 1.0f);
}

TEST_F(DollPartTest, BreakCountersFollowThePartNames) {
    for (const char* name : {"Head", "Spine", "LeftHand", "RightKnee", "LeftFoot", "Hip"}) part(name)->Damage(1000, {0, 0, 0});
    const Doll* d = doll();
    // The groups add up to 5 for 6 breaks: the hand counts as an arm, the knee and the foot as
    // legs, and the hip belongs to no group.
    EXPECT_EQ(d->totalBoneBreaks, 6);
    EXPECT_EQ(d->totalHeadBreaks, 1);
    EXPECT_EQ(d->totalSpineBreak, 1);
    EXPECT_EQ(d->totalArmBreak, 1);
    EXPECT_EQ(d->totalLegBreak, 2);
}

TEST_F(DollPartTest, GroundDetectorsReachTheGroundThroughLinksAndTouchedDetectors) {
    DollPart* hip = part("Hip");
    // Holds the detectors a search has already visited. It must be emptied before each new search,
    // or those detectors would be skipped.
    std::vector<GroundDetector*> checked;
    EXPECT_FALSE(hip->CheckForGrounded(checked));
    part("LeftFoot")->touchGround = true; // linked from the hip through the leg and knee
    checked.clear();
    EXPECT_TRUE(hip->CheckForGrounded(checked));
    part("LeftFoot")->touchGround = false;
    // A part resting on another detector that is grounded: the search follows `colliding`.
    wd::GameObject* crate = wd::GameObject::create("Crate");
    auto* other = crate->addComponent<GroundDetector>();
    other->touchGround = true;
    part("Head")->colliding.reset(other);
    checked.clear();
    EXPECT_TRUE(hip->CheckForGrounded(checked));
    // Cycles end: the search never visits a detector twice.
    other->touchGround = false;
    // Head and crate now point at each other and neither is grounded, so a search without the
    // visited list would go round for ever.
    other->colliding.reset(part("Head"));
    checked.clear();
    EXPECT_FALSE(hip->CheckForGrounded(checked));
}

TEST_F(DollPartTest, PointsBeforeTheLaunchOrAfterTheEndAreDropped) {
    gc->endGame();
    part("Chest")->Damage(1000, {0, 0, 0});
    EXPECT_EQ(gc->score.totalScore, 0);
    gc->resetSimulate();
    // The part is looked up again because the reset replaces the doll.
    part("Chest")->Damage(1000, {0, 0, 0});
    EXPECT_EQ(gc->score.totalScore, 0);
}

TEST_F(DollPartTest, TheClothesFlashWithTheSkinAndComeBackToTheirOwnColours) {
    DollPart* chest = part("Chest");
    ASSERT_FALSE(chest->listClothSprite.empty()) << "the default doll wears a shirt";
    wd::SpriteRenderer* shirt = chest->listClothSprite.front();
    const wd::Color own = shirt->color;
    EXPECT_NE(own, chest->baseColor) << "the shirt keeps its colour over the skin's tint";
    EXPECT_GT(shirt->sortingOrder, chest->listSprite.front()->sortingOrder) << "worn over the skin";
    chest->showHit();
    EXPECT_EQ(shirt->color, chest->hitColor);
    EXPECT_EQ(chest->listSprite.front()->color, chest->hitColor);
    // The extra 0.1 s lets the flash finish and the colours return before they are checked.
    runFor(chest->hitTime + 0.1);
    EXPECT_EQ(shirt->color, own);
    EXPECT_EQ(chest->listSprite.front()->color, chest->baseColor);
    EXPECT_TRUE(part("RightHand")->listClothSprite.empty()) << "the hands stay bare";
}
