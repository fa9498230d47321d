#include "app/DesktopApp.h"

#include "demos/DemoRegistry.h"
#include "app/AppScript.h"
#include "app/BrokenContentReport.h"
#include "content/JsonFile.h"
#include "app/FramePacer.h"
#include "app/FrameTimeSnapper.h"
#include "app/GameWindow.h"
#include "app/StateTrace.h"
#include "online/CloudSetup.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Fonts.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UISystem.h"
#include "ui/GameBoot.h"
#include "progression/GameClock.h"
#include "ui/GameScenes.h"
#include "ui/GameplayScene.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

DesktopApp::DesktopApp(AppOptions options) : options_(std::move(options)) {}

DesktopApp::~DesktopApp() {
    CloudSetup::Stop(); // before the store: the cloud keeps the device token there
    if (wd::PreferenceStore::current() == prefs_.get()) wd::PreferenceStore::setCurrent(nullptr);
}

void DesktopApp::startCloud() {
    std::string error;
    if (CloudSetup::Start(options_.cloud, wd::DataFolder::path(), &error)) return;
    // The game stays playable offline; online screens report the missing connection.
    wd::Log::error("The cloud (" + options_.cloud + ") cannot start: " + error + "; playing offline");
    CloudSetup::Start("off", wd::DataFolder::path(), &error);
}

bool DesktopApp::prepareData() {
    std::string error;
    auto folder = wd::DataFolder::prepare(options_.dataDir, &error);
    if (!folder) {
        std::cerr << "wreckdoll: the data folder cannot be used: " << error << "\n";
        return false;
    }
    if (!wd::Log::setLogFile(wd::DataFolder::path() + "/wreckdoll.log"))
        std::cerr << "wreckdoll: cannot write the log file in " << wd::DataFolder::path() << "\n";
    prefs_ = wd::PreferenceStore::open(wd::DataFolder::path() + "/prefs.db", &error);
    if (!prefs_) {
        std::cerr << "wreckdoll: the preference store cannot be opened: " << error << "\n";
        return false;
    }
    wd::PreferenceStore::setCurrent(prefs_.get());
    return true;
}

namespace {

// SDL's subsystems for the length of a run.
struct SdlSession {
    bool video = false;
    ~SdlSession() {
        wd::Fonts::closeAll();
        SDL_Quit();
    }
};

// Milliseconds since this process started (its start time in the kernel's process table), so
// start-up is measured from the moment the program was launched; -1 where that is unknown.
double processAgeMs() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {}
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return -1;
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - double(startTicks) / ticks) * 1000.0;
}

} // namespace

int DesktopApp::run() {
    // A fault in the game's own data is not the player's: one message naming the file, the place
    // in it and what is wrong, and exit 2, whenever it shows (the catalogue and every built-in data
    // file are read before the first scene, so it shows at the start).
    try {
        return runGame();
    } catch (const content::ContentError& e) {
        reportBrokenContent(e.what(), !options_.headless && options_.frames == 0 && !options_.scriptPath);
        return 2;
    }
}

int DesktopApp::runGame() {
    if (!prepareData()) return 2;
    if (!options_.demo) scenes::gameCatalogue();
    wd::Log::info("Wreckdoll starting; data in " + wd::DataFolder::path() + ", cloud " + options_.cloud);
    startCloud();

    std::string fontError;
    if (!wd::Fonts::available(&fontError)) {
        std::cerr << "wreckdoll: " << fontError << "\n";
        return 2;
    }

    // A demo instead of the game, only when asked for.
    const DemoRegistry::Demo* demo = nullptr;
    if (options_.demo) {
        registerBuiltInDemos(DemoRegistry::instance());
        const std::string demoName = options_.demo->empty() ? DemoRegistry::kDefault : *options_.demo;
        demo = DemoRegistry::instance().find(demoName);
        if (!demo) {
            std::cerr << "wreckdoll: no demo named \"" << demoName << "\". Demos:";
            for (auto& n : DemoRegistry::instance().names()) std::cerr << " " << n;
            std::cerr << "\n";
            return 2;
        }
    }

    std::optional<AppScript> script;
    if (options_.scriptPath) {
        std::string error;
        script = AppScript::load(*options_.scriptPath, &error);
        if (!script) {
            std::cerr << "wreckdoll: " << error << "\n";
            return 2;
        }
    }

    SdlSession sdl;
    std::unique_ptr<GameWindow> window;
    if (!options_.headless) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            sdl.video = true;
            // Without a display SDL falls back to drivers that show nothing: a game nobody can see
            // is no game, so say so (--headless is the way to run without a display).
            const char* driver = SDL_GetCurrentVideoDriver();
            const std::string name = driver ? driver : "";
            if (name == "offscreen" || name == "dummy" || name == "evdev") {
                std::cerr << "wreckdoll: no display is available (SDL video driver \"" << name
                          << "\"); run it on a desktop, under xvfb-run, or with --headless --frames N\n";
                return 2;
            }
            // Controllers are welcome but not needed: without them the game plays from the keyboard.
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
                wd::Log::warning(std::string("No game controllers (") + SDL_GetError() + ")");
            window = std::make_unique<GameWindow>();
            std::string error;
            if (!window->open("Wreckdoll", options_.windowWidth, options_.windowHeight, &error)) {
                wd::Log::warning("No window (" + error + "); drawing into memory instead");
                window.reset();
            }
        } else {
            wd::Log::warning(std::string("No display (") + SDL_GetError() + "); drawing into memory instead");
        }
        if (!window && options_.frames == 0) {
            std::cerr << "wreckdoll: no display is available; use --headless --frames N (or run under xvfb-run)\n";
            return 2;
        }
    }

    wd::Engine engine;
    auto& input = engine.emplaceSystem<wd::InputSystem>();
    auto& audio = engine.emplaceSystem<wd::AudioSystem>();
    auto& renderer = engine.emplaceSystem<wd::Renderer>();
    auto& ui = engine.emplaceSystem<wd::UISystem>(&renderer);
    if (window) {
        renderer.attachWindow(window->renderer(), window->pixelWidth(), window->pixelHeight());
    } else if (!renderer.createOffscreen(options_.windowWidth, options_.windowHeight)) {
        std::cerr << "wreckdoll: cannot create the offscreen picture\n";
        return 2;
    }

    if (demo) {
        DemoContext context{engine, renderer, ui, input, audio};
        demo->build(context);
    } else {
        scenes::registerGameScenes(engine.scenes());
        if (options_.scene && (!engine.scenes().hasScene(*options_.scene) || *options_.scene == scenes::kFirstScene)) {
            std::cerr << "wreckdoll: no scene named \"" << *options_.scene << "\" (menu, gameplay, editor, replay)\n";
            return 2;
        }
        if (options_.testLevel) {
            try {
                scenes::playTestLevel(*options_.testLevel);
            } catch (const std::exception& e) {
                std::cerr << "wreckdoll: " << e.what() << "\n";
                return 2;
            }
        }
        // A run that pretends to be on another day (tests of the daily reward in the window).
        static ShiftedClock shiftedClock;
        if (const char* when = std::getenv("WRECKDOLL_CLOCK"); when && *when) {
            if (shiftedClock.setTo(when)) GameClock::setCurrent(&shiftedClock);
            else wd::Log::warning(std::string("WRECKDOLL_CLOCK is not a date (YYYY-MM-DD[THH:MM:SS]): ") + when);
        }
        // The first scene makes the long-lived managers; --scene skips its wait for the menu.
        engine.scenes().loadScene(scenes::kFirstScene);
        if (options_.scene) engine.scenes().loadScene(*options_.scene);
    }

    // What the player sees, for tests that drive the window from outside.
    StateTrace trace;
    if (const char* tracePath = std::getenv("WRECKDOLL_TRACE"); tracePath && *tracePath && !trace.open(tracePath))
        wd::Log::warning(std::string("Cannot write the state trace to ") + tracePath);

    const double fixedFrame = 1.0 / 60.0;
    uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = double(SDL_GetPerformanceFrequency());
    int frame = 0;
    bool menuReported = false;
    FramePacer pacer(1.0 / fixedFrame);
    // A loop held by the display snaps to its refreshes; one held by the pacer to the pacer's.
    FrameTimeSnapper snapper(window && window->vsync() ? window->refreshPeriod() : fixedFrame);
    // A scene that holds still (the menu at rest, a run waiting for launch) is not drawn or shown
    // again: the window keeps its picture, and the frame costs its game work only.
    renderer.skipUnchangedFrames = window != nullptr;
    while (!engine.quitRequested()) {
        double dt = fixedFrame;
        if (window) {
            if (!window->pollEvents(input)) break;
            if (window->resized()) renderer.resize(window->pixelWidth(), window->pixelHeight());
            if (window->exposed()) renderer.invalidate();
            renderer.enabled = !window->minimized();
            uint64_t now = SDL_GetPerformanceCounter();
            // Screenshot runs use fixed frames so the picture does not depend on the machine's speed.
            dt = options_.frames > 0 ? fixedFrame : snapper.next(std::min(0.25, double(now - last) / frequency));
            last = now;
        }
        // The menu's first drawn frame is the first frame that starts with the menu shown.
        const bool menuDrawn = engine.scenes().activeScene() == scenes::kMenu;
        engine.runFrame(dt);
        ++frame;
        if (frame == 1)
            wd::Log::info("The first frame: " + std::to_string(int(processAgeMs())) + " ms after the process started");
        if (!menuReported && menuDrawn) {
            menuReported = true;
            std::ostringstream age;
            age.precision(0);
            age << std::fixed << processAgeMs();
            wd::Log::info("The menu's first frame: " + age.str() + " ms after the process started");
        }
        if (script) {
            if (!script->afterFrame(input, renderer)) {
                std::cerr << "wreckdoll: " << script->error() << "\n";
                return 1;
            }
            if (script->quitRequested()) break;
        }
        if (options_.frames > 0 && frame >= options_.frames) {
            if (options_.screenshotPath) {
                std::string error;
                if (!renderer.readPixels().savePng(*options_.screenshotPath, &error)) {
                    std::cerr << "wreckdoll: cannot write the screenshot: " << error << "\n";
                    return 1;
                }
                wd::Log::info("Screenshot written to " + *options_.screenshotPath);
            }
            break;
        }
        const bool shown = window && renderer.frameDrawn();
        const FramePacer::Clock::time_point presenting = FramePacer::Clock::now();
        if (shown) window->present(renderer.drawnArea());
        const FramePacer::Clock::duration presentTook = FramePacer::Clock::now() - presenting;
        // After the frame is on the screen: a test that reads a state from the trace then finds it
        // in a picture of the window too.
        trace.afterFrame(window ? window->pixelHeight() : options_.windowHeight);
        // Without vsync, or with nothing presented to wait for, nothing else holds the loop to 60
        // frames a second; with vsync, only presents that really wait for the display do.
        if (window) {
            if (!window->vsync() || window->minimized() || !shown) pacer.waitForNextFrame();
            else pacer.presented(presentTook);
        }
    }
    return 0;
}
