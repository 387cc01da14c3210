#pragma once

namespace content {

// Connects the calls that folders low in the game make into folders above them (race code
// asking the combat controller whether a truck is dead, the results' countdown label, the
// main menu's flags, the advert manager and games service through WireServiceHooks). The one
// place where such hooks are connected. Part of registering the content; tests that reset the
// process call it again.
void WireGameHooks();

}  // namespace content
