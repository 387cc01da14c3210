#pragma once

namespace content::ui {

// Registers the kinds of the mode, arena and level menus, the settings, rating, rank-up
// and store popups and the promotion buttons, with the lobby panel's name entry they open, and
// the matches' on-screen driving controls that the steering setting picks.
void RegisterSelectionUiKinds();

}  // namespace content::ui
