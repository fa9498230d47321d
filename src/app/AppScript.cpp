/*
 * Turns script text into a list of steps and plays them against the running game, frame by frame.
 * parse checks every step up front, so afterFrame can read numbers, keys and buttons again from
 * the stored text without handling bad ones. afterFrame expects one call after each engine frame:
 * it first lets go of what an earlier step pressed, then runs steps until one needs a frame to
 * pass. The position in the list and the wait counters stay in the object between calls.
 */
#include "app/AppScript.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIDriver.h"

#include <fstream>
#include <map>
#include <sstream>

namespace {

// Counted in calls of afterFrame: the 601st call that still finds the scene or widget missing
// fails the script.
constexpr int kSceneTimeoutFrames = 600;
// SDL announces a controller on the next poll of events; the game opens it then.
constexpr int kPadPlugFrames = 5;

struct PadStep {
    wd::PadButton button;
    int frames = 2;
};

// Gives nothing when the button is unknown, the count is below 1 or a third word follows. Without
// a count the 2 from PadStep stands.
std::optional<PadStep> padStep(const std::string& argument) {
    std::istringstream words(argument);
    std::string name;
    PadStep step;
    if (!(words >> name)) return std::nullopt;
    auto button = ScriptPad::buttonNamed(name);
    if (!button) return std::nullopt;
    step.button = *button;
    std::string frames, rest;
    if (words >> frames) {
        try {
            size_t used = 0;
            step.frames = std::stoi(frames, &used);
            // stoi stops at the first character that is no digit: for "3x" it returns 3 with used
            // = 1, and the length of 2 gives the leftover away.
            if (used != frames.size() || step.frames < 1) return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (words >> rest) return std::nullopt;
    return step;
}

std::optional<wd::Key> keyNamed(const std::string& name) {
    static const std::map<std::string, wd::Key> keys = {
        {"Return", wd::Key::Return}, {"Escape", wd::Key::Escape}, {"Up", wd::Key::Up},
        {"Down", wd::Key::Down},     {"Left", wd::Key::Left},     {"Right", wd::Key::Right},
        {"Tab", wd::Key::Tab},       {"Space", wd::Key::Space},   {"Backspace", wd::Key::Backspace},
    };
    auto it = keys.find(name);
    if (it == keys.end()) return std::nullopt;
    return it->second;
}

} // namespace

std::optional<AppScript> AppScript::load(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot read the script " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

// Stops at the first bad line and returns nothing, so no script starts half valid. Blank and
// comment lines count too, so the number in an error matches the line in the file.
std::optional<AppScript> AppScript::parse(const std::string& text, std::string* error) {
    AppScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        Step step;
        step.line = number;
        if (!(words >> step.verb) || step.verb[0] == '#') continue;
        // Keeps the spaces inside the rest of the line, so typed text may hold several words; with
        // nothing after the verb the argument stays empty.
        std::getline(words >> std::ws, step.argument);
        const auto fail = [&](const std::string& why) -> std::optional<AppScript> {
            if (error) *error = "script line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (step.verb == "wait") {
            try {
                // An empty argument ends up in the catch, as stoi throws on it; 0 is allowed and
                // costs no frame.
                if (std::stoi(step.argument) < 0) return fail("wait needs a number of frames");
            } catch (const std::exception&) {
                return fail("wait needs a number of frames");
            }
        } else if (step.verb == "key") {
            if (!keyNamed(step.argument)) return fail("unknown key \"" + step.argument + "\"");
        } else if (step.verb == "pad") {
            if (!padStep(step.argument))
                return fail("pad needs a controller button and a number of frames above 0: \"" + step.argument + "\"");
        } else if (step.verb == "scene" || step.verb == "click" || step.verb == "waitfor" || step.verb == "shot" ||
                   step.verb == "type") {
            if (step.argument.empty()) return fail(step.verb + " needs an argument");
        } else if (step.verb != "quit") {
            return fail("unknown step \"" + step.verb + "\"");
        }
        script.steps_.push_back(std::move(step));
    }
    return script;
}

bool AppScript::afterFrame(wd::InputSystem& input, wd::Renderer& renderer) {
    // A key or click lasts one frame.
    if (releaseKey_ >= 0) {
        // The release takes a call of its own, so one frame runs with the key down and one with it
        // up before the next step; two steps for the same key stay two presses.
        input.releaseKey(wd::Key(releaseKey_));
        releaseKey_ = -1;
        return true;
    }
    if (mouseDown_) {
        input.releaseMouse(0);
        mouseDown_ = false;
        return true;
    }
    if (padHeldFrames_ > 0) {
        // With 2 frames the button goes down in one call, the next call counts to 1, and the one
        // after reaches 0 and releases it: two engine frames run with it held.
        if (--padHeldFrames_ == 0) pad_->set(padButton_, false);
        return true;
    }
    while (!finished()) {
        const Step& step = steps_[next_];
        const auto fail = [&](const std::string& why) {
            error_ = "script line " + std::to_string(step.line) + ": " + why;
            return false;
        };
        if (step.verb == "wait") {
            // "wait 2" returns on two calls; the third clears the counter and goes on to the next
            // step. The clearing matters because scene and waitfor count in the same field.
            if (waited_ < std::stoi(step.argument)) {
                ++waited_;
                return true;
            }
            waited_ = 0;
        } else if (step.verb == "scene") {
            if (wd::Engine::current().scenes().activeScene() != step.argument) {
                if (++waited_ > kSceneTimeoutFrames) return fail("the scene " + step.argument + " did not open");
                return true;
            }
            waited_ = 0;
        } else if (step.verb == "waitfor") {
            // Answers from a server come when they come: wait for what they put on screen.
            if (!wd::UIDriver::screenPointOf(wd::GameObject::findActive(step.argument))) {
                if (++waited_ > kSceneTimeoutFrames) return fail("no widget " + step.argument + " came on screen");
                return true;
            }
            waited_ = 0;
        } else if (step.verb == "type") {
            // Goes to the input field that has the focus, as the window's text events would.
            input.typeText(step.argument);
            ++next_;
            return true;
        } else if (step.verb == "key") {
            input.pressKey(*keyNamed(step.argument));
            releaseKey_ = int(*keyNamed(step.argument));
            ++next_;
            return true;
        } else if (step.verb == "pad") {
            // The controller is plugged in once and kept for later pad steps. The plugging call
            // already uses up one of the 5 waits, so the button goes down on the sixth call.
            if (!pad_) {
                pad_ = std::make_unique<ScriptPad>();
                std::string why;
                if (!pad_->plug(&why)) return fail(why);
                padPlugWait_ = kPadPlugFrames;
            }
            if (padPlugWait_ > 0) {
                --padPlugWait_;
                return true;
            }
            const PadStep pad = *padStep(step.argument);
            padButton_ = pad.button;
            padHeldFrames_ = pad.frames;
            pad_->set(pad.button, true);
            ++next_;
            return true;
        } else if (step.verb == "click") {
            // A hidden panel may hold a button of the same name: the one on screen is meant.
            auto point = wd::UIDriver::screenPointOf(wd::GameObject::findActive(step.argument));
            if (!point) return fail("no widget " + step.argument + " on screen");
            input.moveMouse(*point);
            input.pressMouse(0);
            mouseDown_ = true;
            ++next_;
            return true;
        } else if (step.verb == "shot") {
            std::string why;
            if (!renderer.readPixels().savePng(step.argument, &why)) return fail("cannot write " + step.argument + ": " + why);
            wd::Log::info("Script screenshot " + step.argument);
        } else if (step.verb == "quit") {
            quit_ = true;
        }
        ++next_;
    }
    return true;
}
