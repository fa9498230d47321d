#pragma once
#include "platform/base/Event.h"
#include "platform/core/Component.h"

#include <functional>

namespace wd {

// Base of the animations of a property over time (position, scale, alpha, colour, rotation, size
// in the UI toolkit). A tween plays while it is enabled: its factor runs from 0 to 1 (forwards)
// or from 1 to 0 (backwards) over `duration` seconds after `delay`, and each step hands the eased
// factor to `apply`. A tween that plays once disables itself at the end and raises `onFinished`.
class Tween : public Component {
public:
    enum class Style { Once, Loop, PingPong };

    float duration = 1.0f;
    float delay = 0.0f;
    Style style = Style::Once;
    bool ignoreTimeScale = true;        // UI animations run in unscaled time
    float tweenGroup = 0.0f;            // lets a sequencer play one group of an object's tweens
    std::function<float(float)> easing; // maps the linear factor; linear when empty
    Event<> onFinished;

    void playForward() { play(true); }
    void playReverse() { play(false); }
    void play(bool forward);
    // Jumps to the start of the current direction (factor 0 forwards, 1 backwards) and applies it.
    void resetToBeginning();
    // Sets and applies a factor without playing.
    void sample(float factor);

    float factor() const { return factor_; }
    bool forward() const { return forward_; }
    bool playing() const { return enabled() && isActiveAndEnabled(); }

    void start() override;
    void update() override;
    void onEnable() override;

protected:
    virtual void apply(float easedFactor) = 0;

private:
    float factor_ = 0;
    bool forward_ = true;
    float delayLeft_ = 0;
};

} // namespace wd
