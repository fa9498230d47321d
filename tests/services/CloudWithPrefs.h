#pragma once
// The real server over loopback and a preference store of the test's own, where the services
// keep what they fetched.
#include "platform/cloud/CloudFixture.h"
#include "platform/store/PreferenceStore.h"

namespace wd::test {

class CloudWithPrefs : public CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        prefs = PreferenceStore::open(path("prefs.sqlite"));
        PreferenceStore::setCurrent(prefs.get());
    }
    void TearDown() override {
        PreferenceStore::setCurrent(nullptr);
        CloudFixture::TearDown();
    }
    std::unique_ptr<PreferenceStore> prefs;
};

} // namespace wd::test
