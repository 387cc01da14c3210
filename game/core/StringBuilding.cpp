/*
 * Wraps a name in a colour tag, turning each float channel into two hex digits.
 */
#include "game/core/StringBuilding.h"

#include <cmath>
#include <cstdio>

namespace {
int channel(float v) {
    float product = v * 255.0f;  // in single precision, as the colour is stored
    // For example 0.5 gives 127.5, which goes to the even 128 and prints as 80.
    double scaled = std::nearbyint(static_cast<double>(product));  // halves to even
    if (scaled < 0) scaled = 0;
    if (scaled > 255) scaled = 255;
    return static_cast<int>(scaled);
}
}  // namespace

std::string StringBuilding::GetColorisedPlayerName(const std::string& name, const engine::Color& color) {
    // Six digits and the terminator take 7 bytes; the clamp in channel() keeps every channel to
    // two digits.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return std::string("<color=#") + hex + ">" + name + "</color>";
}
