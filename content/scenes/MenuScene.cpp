#include "content/scenes/MenuScene.h"

#include "content/scenes/MenuStartup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterMenuScene() {
    engine::SceneManager::Register(kMenuSceneName, [](engine::Scene& scene) {
        scene.CreateGameObject("Main Camera")->tag = "MainCamera";
        scene.CreateGameObject("MenuController")->AddComponent<MenuStartup>();
    });
}

}  // namespace content
