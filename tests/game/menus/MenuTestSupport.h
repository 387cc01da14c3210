#pragma once
// Shared by the menu tests: a world at process start with a scratch data directory, a save
// controller template, and the menu controller with one object per menu and popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/input/Input.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/Text.h"
#include "game/core/ProcessStart.h"
#include "game/menus/MainMenuManager.h"
#include "game/progress/DataContainerCar.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataController.h"
#include "game/progress/PlayerDataSerializer.h"
#include "game/progress/PlayerEnvironmentDefaultData.h"
#include "game/progress/SaveFile.h"

namespace menu_test {

constexpr const char* kSaveTemplate = "TestSaveController";

// A new save: 2000 gold, 5000 cash, truck 1 open and truck 2 locked at 4000 gold (upgrades
// 1500 cash each), and an arena for each price given (the first open, the others locked).
inline void RegisterSaveTemplate(std::vector<int> arenaPrices = {}) {
    engine::Prefabs::Register(kSaveTemplate, [arenaPrices](engine::GameObject& root) {
        engine::GameObject* defaults = root.scene().CreateGameObject("Defaults", &root.transform());
        auto* data = defaults->AddComponent<PlayerData>();
        data->PlayerGold = 2000;
        data->PlayerCash = 5000;
        data->NitrosCount = 3;
        for (int i = 0; i < 2; ++i) {
            auto* car = root.scene().CreateGameObject("Truck", &defaults->transform())->AddComponent<DataContainerCar>();
            car->ID = i + 1;
            car->UnlockPrice = i == 0 ? 0 : 4000;
            car->UpgradePrice = 1500;
            car->Speed = 120;
            car->isLocked = i != 0;
            data->CarsList.emplace_back(car);
        }
        for (size_t i = 0; i < arenaPrices.size(); ++i) {
            auto* env = root.scene().CreateGameObject("Arena", &defaults->transform())->AddComponent<PlayerEnvironmentDefaultData>();
            env->ID = static_cast<int>(i) + 1;
            env->UnlockPrice = arenaPrices[i];
            env->isLocked = i != 0;
            data->envioronmentList.emplace_back(env);
        }
        root.AddComponent<PlayerDataController>()->defaultPlayerDataObject = engine::Ref<engine::GameObject>(defaults);
    });
}

class MenuTest : public ::testing::Test, public engine::EngineFixture {
protected:
    MenuTest() {
        ProcessStart::Restore(1);
        engine::Application::setPersistentDataPath(dir.path());
        RegisterSaveTemplate();
    }
    ~MenuTest() override { ProcessStart::Restore(); }

    // The controller with a menu object per MenuNames, a popup per SubMenuNames (hidden), the
    // quit dialog (hidden) and the balance labels, all made at once as a scene makes them.
    MainMenuManager* CreateMenu() {
        scene().BeginConstruction();
        engine::GameObject* o = Create("Menu Canvas");
        auto* menu = o->AddComponent<MainMenuManager>();
        menu->PlayerData = kSaveTemplate;
        for (int i = 0; i < kMenuCount; ++i) {
            engine::GameObject* screen = Create("Menu" + std::to_string(i), &o->transform());
            screen->SetActive(false);
            menu->menusList.emplace_back(screen);
        }
        for (int i = 0; i < kSubMenuCount; ++i) {
            engine::GameObject* popup = Create("Popup" + std::to_string(i), &o->transform());
            popup->SetActive(false);
            menu->subMenusList.emplace_back(popup);
        }
        engine::GameObject* dialog = Create("ExitDialog", &o->transform());
        dialog->SetActive(false);
        menu->exitDialog = engine::Ref<engine::GameObject>(dialog);
        auto label = [&](const char* name) {
            return engine::Ref<engine::Text>(Create(name, &o->transform())->AddComponent<engine::Text>());
        };
        menu->PlayerGoldText = label("Gold");
        menu->PlayerCashText = label("Cash");
        menu->PlayerRankText = label("Rank");
        menu->PlayerNitrosText = label("Nitros");
        menu->playerName = label("Name");
        scene().EndConstruction();
        return menu;
    }

    PlayerDataSerializeable& Record() { return PlayerDataController::Instance->playerData; }
    // What the save file holds now.
    static std::optional<PlayerDataSerializeable> Saved() {
        std::string error;
        auto file = SaveFile::Read(PlayerDataController::Instance->savePath());
        return PlayerDataSerializer::Deserialize(file.bytes, error);
    }

    void PressBack() {
        engine::Input::FeedKey(engine::KeyCode::Escape, true);
        Step();
        engine::Input::FeedKey(engine::KeyCode::Escape, false);
        Step();
    }

    // Which menu objects and popup objects are shown.
    static std::vector<int> Shown(const std::vector<engine::Ref<engine::GameObject>>& objects) {
        std::vector<int> out;
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i] && objects[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }

    engine::TempDirectory dir{"gravelmaw-menus"};
};

}  // namespace menu_test
