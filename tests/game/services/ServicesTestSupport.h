#pragma once
// Shared by the services tests: the game at process start with a save controller in a scratch
// data directory, the advert manager's object as the menu scene makes it, and a record of the
// popups it asked the menu for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/TempDirectory.h"
#include "game/core/ProcessStart.h"
#include "game/progress/PlayerDataController.h"
#include "game/services/AdsHooks.h"
#include "game/services/AdsManager.h"
#include "game/services/FirstNetworkAds.h"
#include "kits/ads/AdProvider.h"
#include "kits/ads/AdSettings.h"
#include "kits/games/GamesService.h"
#include "kits/games/GamesSettings.h"

namespace servicestest {

class ServicesTest : public ::testing::Test, public engine::EngineFixture {
protected:
    ServicesTest() {
        ProcessStart::Restore(1);
        engine::Application::setPersistentDataPath(dir.path());
        ads::AdSettings::ResetForTests();
        ads::AdSettings::current().first.loadSeconds = 0;
        ads::AdSettings::current().second.loadSeconds = 0;
        games::GamesSettings::ResetForTests();
        AdsHooks::openPopup = [this](AdsHooks::Popup p) { popups.push_back(p == AdsHooks::Popup::Congrats ? "congrats" : "no video"); };
        AdsHooks::unlockLevel = [this] { popups.push_back("level unlocked"); };
    }
    ~ServicesTest() override {
        ProcessStart::Restore(1);
        ads::AdSettings::ResetForTests();
        games::GamesSettings::ResetForTests();
    }

    PlayerDataSerializeable& CreateSaveController() {
        return Create("PlayerDataController")->AddComponent<PlayerDataController>()->playerData;
    }
    // The advert manager's object with its first-network wrapper, started and with its
    // adverts loaded.
    AdsManager& CreateAdsManager(std::vector<std::string> testDevices = {}) {
        engine::GameObject* o = Create("AdsManager");
        auto* manager = o->AddComponent<AdsManager>();
        manager->androidGameId = "game-1";
        manager->deviceIDSlist = std::move(testDevices);
        auto* wrapper = o->AddComponent<FirstNetworkAds>();
        wrapper->androidBanner = "unit/banner";
        wrapper->androidInterstitial = "unit/interstitial";
        wrapper->androidVideoAd = "unit/video";
        Step(3);
        return *manager;
    }
    static FirstNetworkAds& Wrapper() { return *FirstNetworkAds::instance; }
    // The networks of the interstitials shown so far.
    static std::vector<ads::Network> InterstitialNetworks() {
        std::vector<ads::Network> out;
        for (const ads::ShowRecord& r : ads::AdProvider::history())
            if (r.kind == ads::AdKind::Interstitial) out.push_back(r.network);
        return out;
    }

    engine::TempDirectory dir{"gravelmaw-services"};
    std::vector<std::string> popups;
};

}  // namespace servicestest
