#include "kits/vehicle/EngineSoundModel.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {
// Where in the rev band each layer was recorded, and how far either side it is heard.
constexpr float kCentre[EngineSoundModel::kLayers] = {0.0f, 0.33f, 0.66f, 1.0f};
constexpr float kReach = 0.33f;

float Crossfade(float x, float centre) {
    float d = std::fabs(x - centre) / kReach;
    return std::clamp(1.0f - d, 0.0f, 1.0f);
}
}  // namespace

std::array<EngineSoundModel::Mix, EngineSoundModel::kLayers> EngineSoundModel::Evaluate(float rpmShare,
                                                                                        float throttle) {
    float x = std::clamp(rpmShare, 0.0f, 1.0f);
    float load = std::clamp(throttle, 0.0f, 1.0f);
    std::array<Mix, kLayers> mix;
    for (int i = 0; i < kLayers; ++i) {
        float fade = Crossfade(x, kCentre[i]);
        // Equal-power crossfade keeps the loudness steady between two layers.
        float volume = std::sin(fade * 1.5707963f);
        if (i > Idle) volume *= 0.55f + 0.45f * load;
        mix[static_cast<size_t>(i)].volume = volume;
        // Played faster above its recording speed, slower below.
        mix[static_cast<size_t>(i)].pitch = std::clamp(1.0f + (x - kCentre[i]) * 1.2f, 0.5f, 2.0f);
    }
    return mix;
}

}  // namespace vehicle
