/*
 * Checks the pool of one-shot voices, the music, the sound setting and the pitch in slow motion,
 * along with the sound sources that belong to the doll. An audio system is added to the fixture's
 * engine, then makeScene creates the sounds object from the assets folder and starts a game. Tests
 * start sounds and read the state of the sources back, stepping frames where a clip has to advance
 * or a changed setting has to take effect.
 */
#include "GameFixture.h"
#include "core/GameSounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "progression/PlayerPersistentData.h"

using namespace wdtest;

namespace {

class GameSoundsTest : public GameFixture {
protected:
    // Built after the base fixture, whose engine it needs, and before the test body, so the audio
    // system exists when makeScene creates its sources.
    wd::AudioSystem& audio = engine.emplaceSystem<wd::AudioSystem>(true);
    GameSounds* sounds = nullptr;
    void makeScene() {
        sounds = GameSounds::create(content::assetsDir() + "/sounds");
        play();
    }
    void setSound(bool on) { PlayerPersistentData::gInstance()->setSound(on); }
};

} // namespace

TEST_F(GameSoundsTest, OneShotsUseAPoolOfVoicesAndUnknownClipsPlayNothing) {
    makeScene();
    EXPECT_EQ(Hook<IGameSounds>::peek(), sounds);
    sounds->PlaySound("explosion", wd::Vec3(0));
    EXPECT_EQ(sounds->playing(), 1);
    sounds->PlaySound("no such clip", wd::Vec3(0));
    // A name that climbs out of the sounds folder is treated like an unknown clip and takes no
    // voice.
    sounds->PlaySound("../catalogue", wd::Vec3(0));
    EXPECT_EQ(sounds->playing(), 1);
    EXPECT_EQ(sounds->GetClip("no such clip"), nullptr);
    // More hits than there are voices, so the explosion, which started first, loses its voice as
    // well.
    for (int i = 0; i < 40; ++i) sounds->PlaySound("hit", wd::Vec3(0));
    EXPECT_EQ(sounds->playing(), GameSounds::kVoices) << "the oldest voices are taken over";
    driver.step(30); // half a second: the hits are over, the blast still rings
    EXPECT_EQ(sounds->playing(), 0) << "the explosion's voice was taken by a later hit";
    EXPECT_LT(sounds->Volume("music0"), sounds->Volume("explosion")) << "each kind has its volume";
}

TEST_F(GameSoundsTest, TheSoundSettingSilencesEverythingAndBringsTheMusicBack) {
    makeScene();
    sounds->PlayMusic("music0");
    sounds->PlaySound("scream", wd::Vec3(0));
    driver.step(1);
    setSound(false);
    // Sounds that are already playing stop on the frame after the setting changes.
    driver.step(1);
    EXPECT_EQ(sounds->playing(), 0);
    sounds->PlaySound("scream", wd::Vec3(0));
    EXPECT_EQ(sounds->playing(), 0);
    // With sound off even an existing clip is withheld; the same name gives a clip again once the
    // setting is back on.
    EXPECT_EQ(sounds->GetClip("engine_car"), nullptr);
    setSound(true);
    driver.step(1);
    ASSERT_NE(sounds->GetClip("engine_car"), nullptr);
    EXPECT_FLOAT_EQ(sounds->GetClip("engine_car")->length(), 1.0f);
    EXPECT_EQ(sounds->music(), "music0");
    // Relies on the music source being the last child of the sounds object.
    auto* music = sounds->transform().children().back()->gameObject().getComponent<wd::AudioSource>();
    EXPECT_TRUE(music->isPlaying()) << "the music comes back with the setting";
}

TEST_F(GameSoundsTest, PitchFollowsSlowMotion) {
    makeScene();
    gc->startSimulate(0.5f);
    ASSERT_EQ(gc->State(), GAMESTATE::SIMULATING);
    sounds->PlaySound("thunder", wd::Vec3(0), 1, 1.2f);
    GameTimeManager* time = GameTimeManager::instance();
    time->slowTime(1);
    driver.step(1);
    // Pitch is 1.5 times slowAmount, so sounds drop less than slowAmount alone would make them.
    const float slow = time->slowAmount * 1.5f;
    EXPECT_FLOAT_EQ(sounds->slowPitch(), slow);
    float voicePitch = 0;
    // Looping sources are left out, so that the pitch found is that of the one-shot, 1.2 times the
    // slow pitch.
    for (wd::Transform* child : sounds->transform().children())
        if (auto* s = child->gameObject().getComponent<wd::AudioSource>(); s && s->isPlaying() && !s->loop) voicePitch = s->pitch;
    EXPECT_FLOAT_EQ(voicePitch, 1.2f * slow) << "a clip playing when slow motion began bends with it";
    // The doll's own sources take the pitch too.
    for (auto& [name, part] : doll()->parts) {
        ASSERT_TRUE(part->hitAudio);
        EXPECT_FLOAT_EQ(part->hitAudio->pitch, slow) << name;
    }
    EXPECT_FLOAT_EQ(doll()->scream->pitch, slow);
    runFor(1.2);
    EXPECT_FLOAT_EQ(sounds->slowPitch(), 1);
}

TEST_F(GameSoundsTest, TheDollsSoundsPlayOnItsOwnSources) {
    makeScene();
    gc->startSimulate(0.5f);
    DollPart* head = doll()->getPart("Head");
    // One above minDamage, so the hit is strong enough to be heard.
    head->Damage(doll()->minDamage + 1, head->transform().position());
    EXPECT_TRUE(head->hitAudio->isPlaying());
    EXPECT_TRUE(doll()->ouch->isPlaying()) << "a hit on the head hurts";
    const float hitAt = head->hitAudio->time();
    // Moves the clip forward, so a restart by the second hit would show as a time no later than
    // hitAt.
    driver.step(3);
    head->Damage(doll()->minDamage + 1, head->transform().position());
    EXPECT_GT(head->hitAudio->time(), hitAt) << "a hit sound that still plays is not restarted";
    doll()->Scream();
    EXPECT_TRUE(doll()->scream->isPlaying());
    doll()->StopScream();
    EXPECT_FALSE(doll()->scream->isPlaying());

    setSound(false);
    // Another part is used because the head's sound may still be playing. No frame is stepped
    // after the setting changes, so it must be honoured at the moment of the hit.
    DollPart* hip = doll()->getPart("Hip");
    hip->Damage(doll()->minDamage + 1, hip->transform().position());
    EXPECT_FALSE(hip->hitAudio->isPlaying()) << "the sound setting is honoured";
}
