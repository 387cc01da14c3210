#pragma once
#include <cstddef>
#include <vector>

#include "kits/ads/HouseAd.h"

namespace ads {

// The games the local provider advertises: our own, in turn, so two adverts in a row show
// different games.
class HouseAds {
public:
    static const std::vector<HouseAd>& All();
    // The next game in the rotation.
    static const HouseAd& Next();
    static void ResetForTests();
};

}  // namespace ads
