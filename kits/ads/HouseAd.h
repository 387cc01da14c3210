#pragma once
#include <string>

#include "engine/math/Color.h"

namespace ads {

// What the picture of a promoted game shows.
enum class HouseAdScene { Hills, Arena, Snow, Dunes };

// One of our own games, as its adverts present it: name, line, store package and the colours
// and scene its pictures are drawn with.
struct HouseAd {
    std::string name;
    std::string tagline;
    std::string package;  // store package name
    HouseAdScene scene = HouseAdScene::Hills;
    engine::Color skyTop, skyHorizon, ground, vehicle;
};

}  // namespace ads
