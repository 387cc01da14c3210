#include "content/scenes/MenuScene.h"

#include "content/scenes/LobbyScreen.h"
#include "content/scenes/MenuStartup.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterMenuScene() {
    RegisterLobbyTemplates();
    engine::SceneManager::Register(kMenuSceneName, [](engine::Scene& scene) {
        engine::GameObject* camera = scene.CreateGameObject("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
        scene.CreateGameObject("MenuController")->AddComponent<MenuStartup>();
        BuildLobbyScreen(scene);
    });
}

}  // namespace content
