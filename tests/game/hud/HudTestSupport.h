#pragma once
// Shared by the HUD tests: a world at process start with a scratch data directory, the HUD's
// hooks connected as the game connects them, and builders for the HUD's scene objects.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/MConstants.h"
#include "game/core/ProcessStart.h"
#include "game/hud/ConnectHudHooks.h"
#include "game/hud/HudMenuManager.h"
#include "game/lobby/CountriesFlags.h"
#include "kits/rooms/RoomService.h"

namespace hud_test {

// A fresh data directory per test, removed afterwards.
class TempDir : public engine::TempDirectory {
public:
    TempDir() : engine::TempDirectory("gravelmaw-hud") {}
};

class HudTest : public ::testing::Test, public engine::EngineFixture {
protected:
    HudTest() {
        ProcessStart::Restore(1);
        engine::Application::setPersistentDataPath(dir.path());
        rooms::RoomService::Instance().client().Reset();
        ConnectHudHooks([](std::string_view code) { return CountriesFlags::LoadFlag(code); });
    }
    ~HudTest() override {
        rooms::RoomService::Instance().client().Reset();
        engine::Resources::Clear();
        ProcessStart::Restore();
    }

    // Frames of `frameSeconds` until `seconds` of game time have passed.
    void RunFor(double seconds, double frameSeconds = 1.0 / 60.0) {
        double end = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() < end - 1e-9) StepFrame(frameSeconds);
    }

    engine::GameObject* Hidden(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = Create(name, parent ? &parent->transform() : nullptr);
        o->SetActive(false);
        return o;
    }

    // The HUD with its texts, signs and the machine-gun button (charge full), all at once.
    HudMenuManager* CreateHud() {
        scene().BeginConstruction();
        engine::GameObject* o = Create("HUD");
        auto* hud = o->AddComponent<HudMenuManager>();
        for (int i = 0; i < 2; ++i) {
            hud->lapText.emplace_back(Create("LapText" + std::to_string(i), &o->transform())->AddComponent<engine::Text>());
            hud->PositionText.emplace_back(Create("PosText" + std::to_string(i), &o->transform())->AddComponent<engine::Text>());
        }
        hud->nitrosCount = engine::Ref<engine::Text>(Create("Nitros", &o->transform())->AddComponent<engine::Text>());
        hud->missileCount = engine::Ref<engine::Text>(Create("Missiles", &o->transform())->AddComponent<engine::Text>());
        hud->gameOverMenu = engine::Ref<engine::GameObject>(Hidden("GameOver", o));
        hud->resetCarButton = engine::Ref<engine::GameObject>(Hidden("ResetCar", o));
        hud->TutorialText = engine::Ref<engine::GameObject>(Hidden("Tutorial", o));
        auto* gun = Create("BulletButton", &o->transform())->AddComponent<engine::Image>();
        gun->type = engine::ImageType::Filled;
        hud->bulletBtn = engine::Ref<engine::Image>(gun);
        scene().EndConstruction();
        return hud;
    }

    // A small flag picture for a code, where the lobby keeps the flags.
    std::shared_ptr<engine::Sprite> RegisterFlag(const std::string& code) {
        auto flag = engine::Sprite::Create(code, 4, 3);
        engine::Resources::Register<engine::Sprite>(std::string(CountriesFlags::kFlagsFolder) + "/" + code, flag);
        return flag;
    }

    TempDir dir;
};

}  // namespace hud_test
