#include "content/GameContent.h"

#include "content/scenes/MenuScene.h"
#include "content/templates/GarageData.h"

namespace content {

void RegisterGameContent() {
    RegisterSaveTemplates();
    RegisterMenuScene();
}

}  // namespace content
