/*
 * Fills the engine with the game's content in one fixed sequence: sounds and hooks first, then
 * interface kinds, layers and templates, and the scenes last.
 */
#include "content/GameContent.h"

#include "content/GameWiring.h"
#include "content/audio/SoundBank.h"
#include "content/scenes/MenuScene.h"
#include "content/templates/GarageData.h"
#include "content/templates/TruckTemplates.h"
#include "content/templates/EffectTemplates.h"
#include "content/templates/PickupTemplates.h"
#include "content/templates/ResultsTemplates.h"
#include "content/templates/ServiceTemplates.h"
#include "content/scenes/ArenaScene.h"
#include "content/scenes/LevelsScene.h"
#include "content/ui/GameUiKinds.h"
#include "content/ui/ServiceUiKinds.h"

namespace content {

void RegisterGameContent() {
    // Sounds go in ahead of templates and scenes: SoundBank::Clip gives nullptr for an
    // unregistered name, and SoundPlacement passes its result straight on.
    SoundBank::Register();
    WireGameHooks();
    ui::RegisterGameUiKinds();
    ui::RegisterServiceUiKinds();
    DefineLayers();
    RegisterSaveTemplates();
    RegisterServiceTemplates();
    RegisterTruckTemplates();
    RegisterEffectTemplates();
    RegisterPickupTemplates();
    RegisterResultsTemplates();
    RegisterArenaScenes();
    RegisterLevelsScene();
    RegisterMenuScene();
}

}  // namespace content
