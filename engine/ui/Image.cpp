/*
 * Stores the fill amount, testing for NaN before clamping to 0..1.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0 : Mathf::Clamp01(amount); }

}  // namespace engine
