#pragma once
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "replay/ReplaysData.h"

class GameController;
class ReplayManager;
namespace wd {
class Button;
class Label;
class Slider;
class Camera;
} // namespace wd

// The replay scene's controls: play and pause, a time bar to scrub, speeds from 1/8 to 4 times,
// a frame back and forth while paused, a follow or free camera, restart and the way back. Keys,
// mouse and controller.
class ReplayUIController : public wd::Component {
public:
    static constexpr std::array<float, 6> kSpeeds{0.125f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
    static constexpr float kFrame = 1.0f / 30; // one recorded frame
    static constexpr float kBeforeHit = 0.25f; // how much of the run H shows before its biggest hit

    static ReplayUIController* create(GameController* gc, ReplaysData::Watch watch);

    void TogglePlay();
    void SetSpeedIndex(int index);
    int SpeedIndex() const { return speedIndex_; }
    float Speed() const { return kSpeeds[size_t(speedIndex_)]; }
    void StepFrames(int frames);
    void Seek(float time);
    void Restart();
    // Playback just before the run's biggest hit.
    void ShowBiggestHit();
    void SetFreeCamera(bool free);
    bool FreeCamera() const { return freeCamera_; }
    void OpenSavePrompt();
    // The 5 s around the run's biggest hit as an animated picture, under the export panel.
    void Export();
    void Back();
    const ReplaysData::Watch& Watching() const { return watch_; }
    ReplayManager* Manager() const;

    void update() override;

private:
    void setUp();
    void handleInput();
    void moveFreeCamera();
    void refresh();
    void applyTimeScale();

    wd::Ref<GameController> gc_;
    ReplaysData::Watch watch_;
    wd::Ref<wd::Label> time_, speed_, title_, hint_, score_;
    wd::Ref<wd::Button> play_, camera_, save_, share_;
    wd::Ref<wd::Slider> bar_;
    wd::Vec2 lastMouse_{0, 0};
    int speedIndex_ = 3;
    bool setUp_ = false, freeCamera_ = false, settingBar_ = false, leaving_ = false;
};
