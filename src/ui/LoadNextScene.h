#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <functional>
#include <string>

// The splash: loads `nextScene` in the background from its second frame and lets it take over
// once the load has reached 0.9 and the logo animation has ended (it calls LoadScene).
class LoadNextScene : public wd::Component {
public:
    std::string nextScene = "menu";
    bool logoDone = false;

    // Called by the logo animation when it ends.
    void LoadScene() { logoDone = true; }

    void start() override;

private:
    wd::Routine load();
};

// Our logo: the name slams in, shakes once as if hit, and the tag line fades in; `onDone` runs at
// the end. Driven by real time, so a slowed or paused game does not hold it.
class LogoAnimation : public wd::Component {
public:
    static constexpr float kSeconds = 0.5f;
    wd::Ref<wd::GameObject> title;
    wd::Ref<wd::GameObject> tagLine;
    std::function<void()> onDone;

    float progress() const { return elapsed_ / kSeconds; }
    void update() override;

private:
    float elapsed_ = 0;
    bool done_ = false;
};
