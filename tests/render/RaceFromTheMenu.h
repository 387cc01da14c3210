#pragma once
// A single race as a player starts it: the menu scene, then the game's director making the
// menus' choices, with the autopilot at the wheel.
#include <string>

#include "app/gravelmaw/HeadlessDirector.h"
#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace rendertest {

inline void StartRaceFromTheMenu() {
    content::RegisterGameContent();
    engine::SceneManager::LoadScene(content::kMenuSceneName);
    engine::Engine::get().Tick();
    engine::GameObject* director = engine::CurrentScene().CreateGameObject("HeadlessDirector");
    engine::DontDestroyOnLoad(director);
    director->AddComponent<HeadlessDirector>()->print = [](const std::string&) {};
}

}  // namespace rendertest
