#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"

namespace render {

// The part of a Filled image that shows, as triangles over the image's unit square (0..1 on
// both axes, y up). Horizontal and vertical fills cut a strip from the origin edge; radial
// fills sweep a hand round a pivot: the centre (Radial360), the middle of the origin edge
// (Radial180) or the origin corner (Radial90), clockwise or not. Origins are numbered as
// the widget model numbers them: Horizontal left, right; Vertical bottom, top; Radial90
// bottom-left, top-left, top-right, bottom-right; Radial180 bottom, left, top, right;
// Radial360 bottom, right, top, left.
class ImageFill {
public:
    static std::vector<engine::Vector2> Triangles(engine::FillMethod method, int origin, bool clockwise, float amount);
};

}  // namespace render
