#pragma once

namespace content::ui {

// Registers the game's component kinds that interface data names (the menu controller and its
// companions, the HUD widgets, audio sources, position tweens) with their fields, events and
// operations. Part of registering the content; safe to call again.
void RegisterGameUiKinds();

}  // namespace content::ui
