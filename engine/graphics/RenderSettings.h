#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// The look of a scene's air: the sky's gradient from the horizon up, the ambient light that
// fills shadows, and fog that fades far things into the fog colour (exponential squared in the
// distance, so density 0.01 leaves ~37% of a surface 100 m away). A scene sets it on one of
// its objects; a scene without one gets the defaults.
class RenderSettings : public Component {
public:
    Color skyTopColor{0.23f, 0.45f, 0.78f, 1};
    Color skyHorizonColor{0.75f, 0.84f, 0.92f, 1};
    Color groundColor{0.36f, 0.33f, 0.29f, 1};  // below the horizon, seen from high up
    Color ambientLight{0.38f, 0.40f, 0.45f, 1};
    bool fog = true;
    Color fogColor{0.72f, 0.78f, 0.84f, 1};
    float fogDensity = 0.004f;

    // The settings of the enabled RenderSettings enabled first; nullptr when there is none.
    static const RenderSettings* active();
    // The values a scene without its own settings is drawn with.
    static const RenderSettings& defaults();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
