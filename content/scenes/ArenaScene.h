#pragma once
#include <string>

namespace content {

// The match scenes built from track layout files in the content data folder: the arena menu's
// four race tracks, the other race tracks the menus and the results load, and the closed
// demolition arena.
struct ArenaSceneFile {
    const char* scene;
    const char* file;
};
inline constexpr ArenaSceneFile kArenaSceneFiles[] = {
    {"StadiumRaceTrack", "stadium.json"},   {"GreenRaceTrack", "green.json"},
    {"Track01_Mobile", "mobile.json"},      {"Race_Track_02-2", "canyon.json"},
    {"Race_Track_01", "docks.json"},        {"Race_Track_03_Final", "summit.json"},
    {"DemolitionArena", "demolition.json"},
};
inline constexpr const char* kDemolitionScene = "DemolitionArena";  // the lobby's fifth arena
void RegisterArenaScenes();

// The data folder (tracks); a setting, by default the source tree's content/data.
std::string ContentDataDir();
void SetContentDataDir(const std::string& dir);

}  // namespace content
