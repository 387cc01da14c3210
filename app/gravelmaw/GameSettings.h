#pragma once
#include <string>

// Settings of the game taken from the environment (the command line overrides them):
//   GRAVELMAW_SERVER=HOST:PORT           the room server (default 127.0.0.1:5055)
//   GRAVELMAW_CONTENT_DIR=DIR            where the track layouts are read from
//   GRAVELMAW_DEMOLITION_SECONDS=S       the length of a demolition match (default 180)
//   GRAVELMAW_NETWORK=lan|carrier|none   how the device reaches the internet (default lan);
//                                        none: the online modes show "no internet"
//   GRAVELMAW_ADS=key=value,...          the advert networks (over ads-settings.json in the data
//                                        directory; see kits/ads/AdSettings.h)
//   GRAVELMAW_GAMES=key=value,...        the games service (see kits/games/GamesSettings.h)
//   GRAVELMAW_STORE_URL=URL              the game's store page (the rating and share links)
// Returns false, with `error` set, when a setting cannot be read.
bool ApplyGameSettings(std::string& error);
