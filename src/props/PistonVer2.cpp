/*
 * Drives a ram out and back in whole physics steps with a rest at each end. move is one endless
 * routine that counts stroke time and has placeRam turn it into a position, while strokeSteps
 * fixes how long a stroke lasts. Speed, scale and pause are read afresh during a stroke, so
 * changes act at once. StartSimulation replaces a running routine, and StopSimulation ends it and
 * draws the ram in.
 */
#include "props/PistonVer2.h"

#include "common/Hook.h"
#include "core/IGameSounds.h"
#include "platform/base/NumberExtension.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "props/PistonLook.h"

#include <algorithm>

// The scale at waking counts as 1, so later stretching lengthens the stroke in proportion. A zero
// scale is replaced by 1 because scaleMultipli divides by it.
void PistonVer2::awake() { originScale = transform().localScale().x != 0 ? transform().localScale().x : 1; }

float PistonVer2::scaleMultipli() const { return transform().localScale().x / originScale; }

void PistonVer2::SetSpeed(float speed) { speedMultipli_ = std::clamp(speed, 1.0f, 10.0f); }

int PistonVer2::strokeSteps() const {
    const float step = wd::Time::fixedDeltaTime();
    // With time 0.5, speed 1 and a 0.02 s step, the stroke is 0.375 s or 18.75 steps, rounded to
    // 19. At least one step is kept, as eachMove divides by the stroke time.
    return int(std::max<int64_t>(1, wd::roundHalfEven(double(time) / (speedMultipli_ / 3.0 + 1.0) / step)));
}

float PistonVer2::strokeTime() const { return wd::Time::fixedDeltaTime() * float(strokeSteps()); }

void PistonVer2::start() { StartSimulation(); }

void PistonVer2::StartSimulation() {
    stopAllRoutines();
    isPause = false;
    corouMove = startRoutine(move());
}

void PistonVer2::StopSimulation() {
    stopAllRoutines();
    corouMove = 0;
    if (mover) mover->transform().setLocalPosition({0, 0, 0});
}

// The place is computed from the stroke's start each time, so rounding errors do not add up.
void PistonVer2::placeRam(float t) { mover->movePosition(transform().position() - transform().up() * (eachMove() * t)); }

wd::Routine PistonVer2::move() {
    if (!mover) co_return;
    mover->transform().setLocalPosition({0, 0, 0});
    co_await wd::seconds(delay);
    for (;;) {
        float t = 0;
        co_await wd::nextFixedStep();
        if (auto* sounds = Hook<IGameSounds>::get(); sounds && sounds->SoundOn())
            sounds->PlaySound("piston", transform().position(), 0.3f);
        for (;;) {
            const float step = wd::Time::fixedDeltaTime();
            if (!isPause) {
                // A speed raised in mid-stroke shortens the stroke, so t may lie past the new end.
                t = std::min(t, strokeTime());
                placeRam(t);
                t += step;
                // For 19 steps the ram is placed at 0 to 19; t then stands at 20 steps, past
                // 19.99, and the stroke ends. The 0.01 step of slack absorbs rounding in t.
                if (!(t < strokeTime() + 0.99f * step)) break;
            }
            // Reached while paused too, so the routine keeps yielding with t unchanged.
            co_await wd::nextFixedStep();
        }
        co_await wd::seconds(delay);
        t = strokeTime();
        co_await wd::nextFixedStep();
        for (;;) {
            const float step = wd::Time::fixedDeltaTime();
            if (!isPause) {
                t = std::max(t, 0.0f);
                placeRam(t);
                t -= step;
                // The mirror of the outward test: after the ram is placed at 0, t is one step
                // below zero and the loop ends.
                if (!(t > -0.99f * step)) break;
            }
            co_await wd::nextFixedStep();
        }
        co_await wd::seconds(delay);
    }
}

PropTypeInfo pistonVer2Type() {
    PropTypeInfo type;
    type.name = "PistonVer2";
    type.editorName = "PISTON";
    type.speedSetting = "speed";
    type.settings = {
        PropSetting::number("amount", 3, 0.1, 50, false, "stroke length in units (times the piston's x scale)"),
        PropSetting::number("time", 0.5, 0.02, 20, false, "seconds per stroke at speed 0; speed s divides it by s / 3 + 1"),
        PropSetting::number("delay", 0.5, 0, 20, false, "seconds of rest at each end"),
        PropSetting::number("speed", 1, 1, 10, true, "the editor's speed, 1 to 10"),
        PropSetting::number("width", 2, 0.2, 20, false, "width of the ram's head in units"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        wd::GameObject* ram = buildPistonBody(root, s.number("width"), s.number("amount"), wd::Color::bytes(60, 150, 210));
        auto* piston = root.addComponent<PistonVer2>();
        piston->mover = ram->getComponent<wd::Rigidbody>();
        piston->amount = s.number("amount");
        piston->time = s.number("time");
        piston->delay = s.number("delay");
        piston->SetSpeed(s.number("speed"));
    };
    return type;
}
