#pragma once
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

// One of the maker's other games that the promotion buttons show: its name, a square icon, a
// wide picture (may be absent) and its store package.
struct AdsList {
    std::string Name;
    std::shared_ptr<engine::Sprite> Icon;
    std::shared_ptr<engine::Sprite> RectangleIcon;
    std::string BundleId;
};
