#include "content/GameContent.h"

#include "content/scenes/MenuScene.h"

namespace content {

void RegisterGameContent() {
    RegisterMenuScene();
}

}  // namespace content
