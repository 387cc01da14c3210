/*
 * Registers the prefab that holds a new player's starting values. Its callback builds a child
 * object with the opening gold, cash and nitros, then one child per garage truck and per arena,
 * filled from the content tables and listed in table order. The controller goes on the root last
 * and is pointed at that child as its defaults.
 */
#include "content/scenes/LevelsScene.h"
#include "content/templates/GarageData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "game/progress/DataContainerCar.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataController.h"
#include "game/progress/PlayerEnvironmentDefaultData.h"

namespace content {

void RegisterSaveTemplates() {
    engine::Prefabs::Register(kSaveControllerTemplate, [](engine::GameObject& root) {
        engine::Scene& scene = root.scene();
        engine::GameObject* defaults = scene.CreateGameObject("DefaultPlayerData", &root.transform());
        auto* data = defaults->AddComponent<PlayerData>();
        data->PlayerGold = kStartGold;
        data->PlayerCash = kStartCash;
        data->NitrosCount = kStartNitros;
        for (size_t i = 0; i < kGarageTrucks.size(); ++i) {
            const GarageTruck& t = kGarageTrucks[i];
            auto* car = scene.CreateGameObject(t.name, &defaults->transform())->AddComponent<DataContainerCar>();
            // IDs count from 1 while the table counts from 0: the truck at index 2 gets ID 3.
            car->ID = static_cast<int>(i) + 1;
            car->UnlockPrice = t.unlockPrice;
            car->UpgradePrice = t.upgradePrice;
            car->Speed = t.speed;
            car->Acceleration = t.acceleration;
            car->Control = t.control;
            car->N2O = t.n2o;
            // Only index 0 starts unlocked, so the defaults always leave one truck to drive.
            car->isLocked = i != 0;
            data->CarsList.push_back(engine::Ref<DataContainerCar>(car));
        }
        for (size_t i = 0; i < kArenas.size(); ++i) {
            auto* env = scene.CreateGameObject("Arena" + std::to_string(i + 1), &defaults->transform())
                            ->AddComponent<PlayerEnvironmentDefaultData>();
            env->ID = static_cast<int>(i) + 1;
            env->UnlockPrice = kArenas[i].unlockPrice;
            // The same rule as for the trucks: the first arena is open from the start.
            env->isLocked = i != 0;
            data->envioronmentList.push_back(engine::Ref<PlayerEnvironmentDefaultData>(env));
        }
        auto* controller = root.AddComponent<PlayerDataController>();
        controller->defaultPlayerDataObject = engine::Ref<engine::GameObject>(defaults);
        controller->ladderLevels = LevelCount();
    });
}

}  // namespace content
