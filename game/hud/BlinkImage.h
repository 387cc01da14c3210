#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/hud/BlinkGraphic.h"

// Blinks an image (an arrow pointing the way). The field keeps its scene name.
class BlinkImage : public BlinkGraphic {
public:
    engine::Ref<engine::Image> flashingText;

protected:
    engine::Graphic* flashing() const override { return flashingText.get(); }
};
