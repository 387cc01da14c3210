#pragma once

namespace content {

// Registers the level scene (its name is MConstants::Env_1, "LevelsMode"): the ladder of
// numbered levels on six of the game's tracks, each with its own start, chain
// of checkpoints ending in a finish, intro cameras, rival cars and bot places. Only the level
// being played (MConstants::CurrentLevelNumber) is switched on. Safe to call more than once.
void RegisterLevelsScene();

// How many levels the ladder has (levels are numbered 1 to LevelCount()).
int LevelCount();
// The layout file level `number` is driven on ("" outside 1 to LevelCount()).
const char* LevelLayout(int number);

}  // namespace content
