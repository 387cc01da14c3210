#pragma once
#include <optional>
#include <string_view>

#include "engine/input/KeyCode.h"

namespace engine {

// Key names as written in KeyCode ("Escape", "LeftArrow", "Alpha1", "Mouse0"), for input
// scripts and settings files.
class KeyNames {
public:
    static std::string_view ToString(KeyCode key);
    // Letter case is ignored; unknown names give nothing.
    static std::optional<KeyCode> FromName(std::string_view name);
};

}  // namespace engine
