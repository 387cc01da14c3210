#pragma once
#include "engine/graphics/RenderSettings.h"
#include "engine/math/Color.h"

// A sky for a level: the colours of the scene's sky from the horizon up and below it.
struct SkyMaterial {
    engine::Color skyTopColor{0.23f, 0.45f, 0.78f, 1};
    engine::Color skyHorizonColor{0.75f, 0.84f, 0.92f, 1};
    engine::Color groundColor{0.36f, 0.33f, 0.29f, 1};

    void ApplyTo(engine::RenderSettings& settings) const {
        settings.skyTopColor = skyTopColor;
        settings.skyHorizonColor = skyHorizonColor;
        settings.groundColor = groundColor;
    }
};
