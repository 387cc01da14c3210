#pragma once
// A fresh game for a menu-scene test: the process as at start (seeded), a data directory of the
// test's own, no room, the interface system and the game's content registered; the advert
// settings and input as at start again afterwards.
#include "content/GameContent.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/UISystem.h"
#include "game/core/ProcessStart.h"
#include "gtest/gtest.h"
#include "kits/ads/AdSettings.h"
#include "kits/rooms/RoomService.h"

namespace content_testing {

class MenuWorld : public ::testing::Test {
protected:
    MenuWorld(int seed, const char* dirName) : seed_(seed), dir{dirName} {}

    void SetUp() override {
        ProcessStart::Restore(seed_);
        ads::AdSettings::ResetForTests();
        engine::Application::setPersistentDataPath(dir.path());
        rooms::RoomService::Instance().client().Reset();
        engine::UISystem::Install();
        content::RegisterGameContent();
    }
    void TearDown() override {
        engine::Input::ResetForTests();
        rooms::RoomService::Instance().client().Reset();
        ads::AdSettings::ResetForTests();
        ProcessStart::Restore();
    }

private:
    int seed_;

protected:
    engine::TempDirectory dir;
};

}  // namespace content_testing
