#include "content/scenes/MenuScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterMenuScene() {
    engine::SceneManager::Register(kMenuSceneName, [](engine::Scene& scene) {
        // The menus come with their own builders; the scene starts with its camera.
        scene.CreateGameObject("Main Camera")->tag = "MainCamera";
    });
}

}  // namespace content
