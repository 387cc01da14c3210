#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Canvas;
class RectTransform;

// Something drawn by the interface: a text or an image. Disabling the component hides it (what
// blinking widgets do); raycastTarget says whether taps on it are caught.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas above (or at) this graphic, or nullptr.
    Canvas* canvas() const;
    // Its colour's alpha times the alpha of every canvas group above it.
    float visibleAlpha() const;
};

}  // namespace engine
