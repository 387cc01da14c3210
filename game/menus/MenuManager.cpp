/*
 * Each button loads the scene named by its constant in the class, and the back key is polled every
 * frame.
 */
#include "game/menus/MenuManager.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "game/menus/BackKey.h"

void MenuManager::playCarScene() { engine::SceneManager::LoadScene(kCarScene); }

void MenuManager::playBikeScene() { engine::SceneManager::LoadScene(kBikeScene); }

void MenuManager::Update() {
    if (BackKeyDown()) engine::Application::Quit();
}
