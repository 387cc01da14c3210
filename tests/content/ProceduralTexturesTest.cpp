#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/looks/ProceduralTextures.h"
#include "engine/ui/Sprite.h"

namespace {

// The largest step of a channel between a pixel and its right or lower neighbour (wrapping
// round, since the pictures tile), and the spread of the picture's brightness.
struct Steps {
    int largestStep = 0;
    int darkest = 255, brightest = 0;
};

Steps Measure(const engine::Sprite& s) {
    Steps out;
    const auto& p = s.pixels();
    auto at = [&](int x, int y, int c) { return static_cast<int>(p[static_cast<size_t>(((y % s.height()) * s.width() + x % s.width()) * 4 + c)]); };
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            for (int c = 0; c < 3; ++c)
                out.largestStep = std::max({out.largestStep, std::abs(at(x, y, c) - at(x + 1, y, c)), std::abs(at(x, y, c) - at(x, y + 1, c))});
            out.darkest = std::min(out.darkest, at(x, y, 1));
            out.brightest = std::max(out.brightest, at(x, y, 1));
        }
    return out;
}

// The road and the ground are drawn from their nearest pixel at the lowest level: they are
// made fine enough that neighbouring pixels differ little, yet keep their grain and lines.
TEST(ProceduralTextures, RoadAndGroundAreFineEnoughToBeDrawnFromTheirNearestPixel) {
    struct Case {
        std::string name;
        std::shared_ptr<engine::Sprite> picture;
    };
    for (const Case& c : {Case{"asphalt", content::textures::Asphalt()},
                          Case{"ground", content::textures::Ground({0.55f, 0.45f, 0.3f, 1})}}) {
        ASSERT_TRUE(c.picture && c.picture->hasPixels()) << c.name;
        EXPECT_TRUE(c.picture->allowsPointSampling()) << c.name;
        const Steps s = Measure(*c.picture);
        const int spread = s.brightest - s.darkest;
        EXPECT_GT(spread, 40) << c.name << ": the grain, patches and lines are still there";
        // Even a painted line's edge, the sharpest thing in either, climbs over several pixels.
        EXPECT_LT(s.largestStep, spread * 0.3) << c.name;
    }
    // The asphalt is grey, so it is kept in one channel: its tint is the road's material.
    const auto& asphalt = content::textures::Asphalt()->pixels();
    bool grey = true;
    for (size_t i = 0; i + 3 < asphalt.size(); i += 4) grey = grey && asphalt[i] == asphalt[i + 1] && asphalt[i] == asphalt[i + 2];
    EXPECT_TRUE(grey);
    // Others, drawn close with sharp edges, are blended at every level.
    EXPECT_FALSE(content::textures::Concrete()->allowsPointSampling());
}

}  // namespace
