#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/hud/BlinkGraphic.h"

// Blinks a text ("TAP TO CONTINUE").
class BlinkText : public BlinkGraphic {
public:
    engine::Ref<engine::Text> flashingText;

protected:
    engine::Graphic* flashing() const override { return flashingText.get(); }
};
