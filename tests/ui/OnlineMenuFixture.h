#pragma once
// The menu against the embedded cloud of --cloud local, with the data folder in the test's own
// folder and the device taken to have a network.
#include "MenuFixture.h"
#include "SawLevel.h"

#include "editor/EditorMap.h"
#include "editor/FinishedRunMark.h"
#include "editor/LevelEditorManager.h"
#include "online/CloudSetup.h"
#include "online/InternetController.h"
#include "platform/base/DataFolder.h"
#include "platform/render/Picture.h"

#include <chrono>
#include <thread>

namespace wdtest {

class OnlineMenuFixture : public MenuFixture {
protected:
    OnlineMenuFixture() {
        wd::DataFolder::set(dir.path());
        wd::Prefs::setInt("IsFirstTime_1.0", 0); // no demo levels copied in
        std::string error;
        EXPECT_TRUE(CloudSetup::Start("local", dir.path(), &error)) << error;
        InternetController::Instance().interfaceProbe = [] { return true; };
    }
    ~OnlineMenuFixture() override {
        CloudSetup::Stop();
        InternetController::Instance().interfaceProbe = nullptr;
        wd::DataFolder::set("");
    }
    // Frames, with real time for the server's threads, until `done` or 20 s.
    template <class F>
    bool pumpUntil(F done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            frames->step(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    // A saved level of three saws with a preview, finished in the editor when `finished`.
    static EditorMap savedLevel(const std::string& name, bool finished) {
        EditorMap m = sawLevel(name, 3);
        const std::string png = wd::Picture(430, 322, wd::Color::bytes(90, 140, 200)).encodePng();
        m.image = std::vector<uint8_t>(png.begin(), png.end());
        EXPECT_TRUE(LevelEditorManager::SaveLevel(m));
        if (finished) EXPECT_TRUE(FinishedRunMark::Mark(m));
        return m;
    }
};

} // namespace wdtest
