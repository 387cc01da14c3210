#pragma once

namespace content::ui {

// Registers the kinds of the mode, arena and level menus, the settings, rating, reward, rank-up
// and store popups and the promotion buttons, with the lobby panel's name entry they open.
void RegisterSelectionUiKinds();

}  // namespace content::ui
