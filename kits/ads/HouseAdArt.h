#pragma once
#include <memory>

#include "kits/ads/HouseAd.h"

namespace engine {
class Sprite;
}

namespace ads {

// The pictures of our own games' adverts, drawn from their colours and scene (no image files):
// a landscape poster with the game's vehicle on its road, and the vehicle alone on a clear
// background for the moving video. Pictures are made once per game and size.
class HouseAdArt {
public:
    static std::shared_ptr<engine::Sprite> Poster(const HouseAd& ad, int width, int height, bool withVehicle = true);
    static std::shared_ptr<engine::Sprite> Vehicle(const HouseAd& ad, int width, int height);
    // Forgets the pictures made so far.
    static void ClearCache();
};

}  // namespace ads
