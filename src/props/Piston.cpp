/*
 * Drives a ram out and back in an endless routine that adds up the distance covered, one physics
 * step at a time. Starting cancels the running routine and begins a new one from the ram's rest
 * position; stopping cancels it and puts the ram back there. Stroke length and speed both follow
 * how far the piston has been stretched since it woke.
 */
#include "props/Piston.h"

#include "common/Hook.h"
#include "core/IGameSounds.h"
#include "platform/base/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "props/PistonLook.h"

// The x scale at waking is the reference for later stretching: woken at 2 and stretched to 3,
// scaleMultipli gives 1.5. A zero scale becomes 1, since it is used as a divisor.
void Piston::awake() { originScale = transform().localScale().x != 0 ? transform().localScale().x : 1; }

float Piston::scaleMultipli() const { return transform().localScale().x / originScale; }

void Piston::start() {
    // Picked once, before the routine first reads them; StartSimulation keeps the same values.
    if (random) {
        time = wd::Random::range(0.3f, 0.65f);
        delay = wd::Random::range(0.0f, 0.12f);
    }
    stopAllRoutines();
    corouMove = startRoutine(move());
}

void Piston::StartSimulation() {
    stopAllRoutines();
    corouMove = startRoutine(move());
}

void Piston::StopSimulation() {
    stopAllRoutines();
    corouMove = 0;
    if (mover) mover->transform().setLocalPosition({0, 0, 0});
}

wd::Routine Piston::move() {
    if (!mover) co_return;
    mover->transform().setLocalPosition({0, 0, 0});
    for (;;) {
        for (float direction : {-1.0f, 1.0f}) {
            if (direction < 0)
                if (auto* sounds = Hook<IGameSounds>::get(); sounds && sounds->SoundOn())
                    sounds->PlaySound("piston", transform().position(), 0.3f);
            const float stroke = amount * scaleMultipli();
            float covered = 0;
            // The last step is not shortened, so a stroke ends at or just past its length. With
            // amount 3, time 0.5, speed 1 and a 0.02 s step, the ram moves 6.6 * 0.02 = 0.132 a
            // step and stops after 23 steps at 3.036. The way back overshoots equally if nothing
            // changes in between.
            while (covered < stroke) {
                co_await wd::nextFixedStep();
                const float effective = speed() * (speedMultipli / 10 + 1);
                const float step = effective * wd::Time::fixedDeltaTime();
                mover->movePosition(mover->position() + transform().up() * (direction * step));
                covered += step;
            }
            // A rest once the ram is out; none once it is back.
            if (direction < 0) co_await wd::seconds(delay);
        }
    }
}

PropTypeInfo pistonType() {
    PropTypeInfo type;
    type.name = "Piston";
    // The lower bound on time keeps speed() from dividing by zero.
    type.settings = {
        PropSetting::number("amount", 3, 0.1, 50, false, "stroke length in units (times the piston's x scale)"),
        PropSetting::number("time", 0.5, 0.05, 20, false, "seconds per stroke"),
        PropSetting::number("delay", 0.5, 0, 20, false, "seconds of rest with the ram out"),
        PropSetting::flag("random", false, false, "pick time in [0.3, 0.65] and delay in [0, 0.12] when it starts"),
        PropSetting::number("speed", 1, 0, 100, false, "extra speed: the ram goes (speed / 10 + 1) times faster"),
        PropSetting::number("width", 2, 0.2, 20, false, "width of the ram's head in units"),
    };
    type.build = [](wd::GameObject& root, const PropSettings& s) {
        wd::GameObject* ram = buildPistonBody(root, s.number("width"), s.number("amount"), wd::Color::bytes(230, 170, 40));
        auto* piston = root.addComponent<Piston>();
        piston->mover = ram->getComponent<wd::Rigidbody>();
        piston->amount = s.number("amount");
        piston->time = s.number("time");
        piston->delay = s.number("delay");
        piston->random = s.flag("random");
        piston->speedMultipli = s.number("speed");
    };
    return type;
}
