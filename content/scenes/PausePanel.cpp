/*
 * Hands the path of the pause interface's data to InterfaceBuilder, which does the building.
 */
#include "content/scenes/PausePanel.h"

#include "content/ui/InterfaceBuilder.h"

namespace content {

void BuildPausePanel() {
    ui::InterfaceBuilder::BuildFile(ui::InterfaceBuilder::DataPath("hud/pause.json"), nullptr);
}

}  // namespace content
