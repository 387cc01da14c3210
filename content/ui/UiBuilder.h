#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class Scene;
class Text;
class Image;
class Button;
class Transform;
}

namespace content::ui {

// Small helpers that lay out interface objects the way the scenes want them: by anchors on a
// 1280 x 720 reference canvas, so they hold at any window size.
engine::GameObject* Canvas(engine::Scene& scene, const std::string& name, int sortingOrder = 0);

// An element anchored at `anchor` (0..1 of the parent), its pivot there too, at `position`
// units from it, `size` units big.
engine::GameObject* Element(engine::Transform& parent, const std::string& name, engine::Vector2 anchor,
                            engine::Vector2 position, engine::Vector2 size);
// An element filling its parent less the margins.
engine::GameObject* Fill(engine::Transform& parent, const std::string& name, float margin = 0);

engine::Text* Label(engine::Transform& parent, const std::string& name, const std::string& text, int fontSize,
                    engine::Color color, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
engine::Image* Panel(engine::Transform& parent, const std::string& name, engine::Color color, engine::Vector2 anchor,
                     engine::Vector2 position, engine::Vector2 size);
engine::Button* ButtonWithLabel(engine::Transform& parent, const std::string& name, const std::string& caption,
                                engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);

// Common anchors.
inline constexpr engine::Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kCentre{0.5f, 0.5f},
    kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0}, kLeft{0, 0.5f}, kRight{1, 0.5f};

}  // namespace content::ui
