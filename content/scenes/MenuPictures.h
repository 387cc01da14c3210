#pragma once

namespace content {

// The menus' small pictures, drawn here: the steering choices of the settings (each in its
// "not chosen" and "chosen" look), the rewards (gold, nitro, cash), the arena cards and the
// maker's other games for the promotion buttons.
void RegisterMenuPictures();

}  // namespace content
