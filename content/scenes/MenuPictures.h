#pragma once

namespace content {

// The interface's small pictures, drawn here: the steering choices of the settings (each in
// its "not chosen" and "chosen" look), the rewards (gold, nitro, cash), the arena cards, the
// maker's other games for the promotion buttons and the matches' on-screen driving controls.
void RegisterMenuPictures();

}  // namespace content
