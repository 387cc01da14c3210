#pragma once

namespace content {

// Registers every scene and template of the game with the engine. Safe to call more than once.
void RegisterGameContent();

}  // namespace content
