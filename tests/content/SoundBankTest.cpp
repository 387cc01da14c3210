#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/audio/SoundBank.h"
#include "engine/audio/AudioClip.h"

namespace {

bool IsLoop(const std::string& name) {
    return name.find("Engine") != std::string::npos || name == content::SoundBank::kTyreSqueal ||
           name == content::SoundBank::kMissileFlight;
}

}  // namespace

// Every sound is there by its name at once, known by its length only; heard for the first time
// it becomes samples of that length, loud enough, never past full scale, and a loop meets
// itself without a click while a one-shot starts and ends in silence.
TEST(SoundBank, EveryNamedSoundIsMadeWhenFirstHeard) {
    content::SoundBank::Register();
    const auto names = content::SoundBank::Names();
    for (const char* wanted : {"Sounds/Nitro", "Sounds/CoinPickup", "Sounds/MissilePickup", "Sounds/MenuClick",
                               "Sounds/CoinTick", "Sounds/EngineIdle", "Sounds/Explosion"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto clip = content::SoundBank::Clip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_FALSE(clip->hasSamples()) << "nothing is synthesised before it is heard";
        clip->Prepare();
        ASSERT_TRUE(clip->hasSamples());
        const auto& s = clip->sampleData();
        EXPECT_NEAR(static_cast<double>(s.size()), clip->length() * clip->frequency(), 1.0);
        float peak = 0, rms = 0;
        for (float v : s) {
            peak = std::max(peak, std::fabs(v));
            rms += v * v;
        }
        rms = std::sqrt(rms / static_cast<float>(s.size()));
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(rms, 0.01f) << "audible";
        if (IsLoop(name)) {
            // the step across the seam is no bigger than the steps inside the loop
            float largestStep = 0;
            for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
            EXPECT_LE(std::fabs(s.front() - s.back()), largestStep + 1e-6f);
        } else {
            EXPECT_LT(std::fabs(s.front()), 0.02f);
            EXPECT_LT(std::fabs(s.back()), 0.02f);
        }
    }
}
