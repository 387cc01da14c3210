#pragma once
#include <string>

#include "engine/math/Color.h"

class StringBuilding {
public:
    // "<color=#RRGGBB>name</color>": each channel × 255, rounded half to even, clamped to 0–255.
    static std::string GetColorisedPlayerName(const std::string& name, const engine::Color& color);
};
