/*
 * Points the current preference store at a database in a temporary directory of its own, then
 * instantiates the persistent profile object. The store is made current before the profile exists,
 * so tests work on fresh data through the raw pointer kept here.
 */
#pragma once
// A real preference store and the profile on it, as the game makes them.
#include "progression/PlayerPersistentData.h"
#include "support/TempDir.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

namespace wdtest {

class ProfileFixture : public ::testing::Test {
protected:
    ProfileFixture() {
        store = wd::PreferenceStore::open(dir.file("prefs.sqlite"));
        wd::PreferenceStore::setCurrent(store.get());
        wd::GameObject* object = wd::instantiate(wd::Prefab{"PlayerPersistentData", [](wd::GameObject& root) {
                                                                root.addComponent<PlayerPersistentData>()->dontDestroyOnLoad =
                                                                    true;
                                                            }});
        profile = object->getComponent<PlayerPersistentData>();
    }
    ~ProfileFixture() override { wd::PreferenceStore::setCurrent(nullptr); }

    // Members are destroyed in reverse order, so the engine goes before the store, and the store
    // before the directory holding its database.
    TempDir dir;
    std::unique_ptr<wd::PreferenceStore> store;
    wd::Engine engine;
    PlayerPersistentData* profile = nullptr;
};

} // namespace wdtest
