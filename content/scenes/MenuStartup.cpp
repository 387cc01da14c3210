/*
 * Makes sure on waking that an advert manager and a save controller exist, creating each from its
 * template only while its static instance is empty.
 */
#include "content/scenes/MenuStartup.h"

#include "content/templates/GarageData.h"
#include "content/templates/ServiceTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "game/progress/PlayerDataController.h"
#include "game/services/AdsManager.h"

namespace content {

void MenuStartup::Awake() {
    if (!AdsManager::instance) engine::Prefabs::Instantiate(kAdvertManagerTemplate);
    if (PlayerDataController::Instance) return;
    // Only the save object is marked here to outlive scene changes.
    if (engine::GameObject* save = engine::Prefabs::Instantiate(kSaveControllerTemplate)) engine::DontDestroyOnLoad(save);
}

}  // namespace content
