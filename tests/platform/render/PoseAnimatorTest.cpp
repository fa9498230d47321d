/*
 * Loads poses from JSON, plays them on a small tree of objects and reads the children's transforms
 * back. It covers fixed poses, keyed motion driven by the engine's clock, and the refusal of bad
 * data. A last test takes a picture through PNG encoding and back.
 */
#include "HeadlessScene.h"

#include "platform/render/PoseAnimator.h"

using namespace wd;

TEST(PoseAnimator, StatesSetNamedChildrenAndAnimate) {
    HeadlessScene scene;
    GameObject* doll = GameObject::create("Doll");
    // The names form the paths used in the JSON, counted from the animator's object: "Hip/Arm" is
    // Arm below Hip.
    GameObject* hip = GameObject::create("Hip", &doll->transform());
    GameObject* arm = GameObject::create("Arm", &hip->transform());
    auto* anim = doll->addComponent<PoseAnimator>();
    std::string error;
    ASSERT_TRUE(anim->loadJson(R"({"states": {
        "Car0": {"targets": {"Hip": {"pos": [1, 2]}, "Hip/Arm": {"rot": 45, "scale": [2, 2]}}},
        "Swing": {"loop": true, "keys": [{"t": 0, "targets": {"Hip/Arm": {"rot": 350}}},
                                          {"t": 1, "targets": {"Hip/Arm": {"rot": 10}}}]}}})",
                               &error))
        << error;
    EXPECT_TRUE(anim->hasState("Car0"));
    // The pose is applied by play itself: the checks below run without a step in between.
    ASSERT_TRUE(anim->play("Car0"));
    EXPECT_NEAR(hip->transform().localPosition().x, 1, 1e-5);
    EXPECT_NEAR(hip->transform().localPosition().y, 2, 1e-5);
    EXPECT_NEAR(arm->transform().localAngleZ(), 45, 1e-3);
    EXPECT_NEAR(arm->transform().localScale().x, 2, 1e-5);
    // Halfway through the swing the arm points straight (the short way round from 350 to 10).
    anim->play("Swing");
    scene.driver.advanceSeconds(0.5);
    // Wrapping turns an angle such as 359 into -1, so that it can be compared with 0. The short
    // way covers 20 degrees in a second, so the tolerance of 1.5 allows 0.075 s of timing
    // difference; the long way round would be near 180.
    float a = wrapAngle180(arm->transform().localAngleZ());
    EXPECT_NEAR(a, 0, 1.5);
    // Disabled, it leaves the pose alone.
    anim->setEnabled(false);
    scene.driver.advanceSeconds(0.3);
    // Were it still running, 0.3 s would turn the arm by about 6 degrees.
    EXPECT_NEAR(wrapAngle180(arm->transform().localAngleZ()), a, 1e-3);
    EXPECT_FALSE(anim->play("Missing"));
}

TEST(PoseAnimator, MalformedDataIsRefusedWhole) {
    HeadlessScene scene;
    auto* anim = GameObject::create("Doll")->addComponent<PoseAnimator>();
    // In turn: no JSON, no "states", a position with one number, keys that go back in time, and a
    // good state beside a bad one.
    for (const char* bad : {"not json", R"({"poses": {}})", R"({"states": {"A": {"targets": {"Hip": {"pos": [1]}}}}})",
                            R"({"states": {"A": {"keys": [{"t": 1, "targets": {}}, {"t": 0, "targets": {}}]}}})",
                            R"({"states": {"Ok": {"targets": {}}, "Bad": 3}})"}) {
        std::string error;
        EXPECT_FALSE(anim->loadJson(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    // "Ok" is valid by itself, so an empty list shows that one bad state discards the whole
    // document.
    EXPECT_TRUE(anim->stateNames().empty());
}

TEST(Picture, BadPngBytesGiveAMessage) {
    std::string error;
    EXPECT_FALSE(Picture::decodePng("definitely not a png", &error));
    EXPECT_FALSE(error.empty());
    Picture p(3, 2, Color::bytes(1, 2, 3, 4));
    auto back = Picture::decodePng(p.encodePng());
    ASSERT_TRUE(back);
    // The low alpha of 4 matters: colour scaled by alpha on the way would not come back as 1, 2,
    // 3.
    EXPECT_EQ(back->at(2, 1), Color::bytes(1, 2, 3, 4));
    EXPECT_EQ(p.distinctColors(), 1u);
}
