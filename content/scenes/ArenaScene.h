#pragma once
#include <string>

namespace content {

// Registers a race arena scene built from a track layout file in the content data folder:
// "StadiumRaceTrack" from stadium.json.
void RegisterArenaScenes();

// The data folder (tracks); a setting, by default the source tree's content/data.
std::string ContentDataDir();
void SetContentDataDir(const std::string& dir);

}  // namespace content
