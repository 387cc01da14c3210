#pragma once
// Shared by the advert kit's tests: a fresh engine, a scratch data directory and settings with
// instant loading, and a record of what the networks reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/TempDirectory.h"
#include "kits/ads/AdProvider.h"
#include "kits/ads/AdSettings.h"

namespace adstest {

class AdsTest : public ::testing::Test, public engine::EngineFixture {
protected:
    AdsTest() {
        engine::Application::setPersistentDataPath(dir.path());
        ads::AdSettings::ResetForTests();
        ads::AdProvider::ResetForTests();
        settings().first.loadSeconds = 0;
        settings().second.loadSeconds = 0;
    }
    ~AdsTest() override {
        ads::AdSettings::ResetForTests();
        ads::AdProvider::ResetForTests();
    }
    static ads::AdSettings& settings() { return ads::AdSettings::current(); }

    engine::TempDirectory dir{"gravelmaw-ads"};
    std::vector<std::string> events;
};

}  // namespace adstest
