#pragma once
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A picture on the interface, tinted by its colour. A Filled image shows only fillAmount of
// itself (health bars, the machine-gun charge), cut along fillMethod from fillOrigin.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;  // none: a plain rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // which edge or corner the fill starts from (0: left / bottom)
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Kept within 0..1; a value that is not a number (health over a zero maximum) counts as 0.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace engine
