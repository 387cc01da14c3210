#pragma once
#include "engine/core/Component.h"

namespace engine {

// Stacks the active children of its object from the top down, each at its own height (its
// RectTransform's sizeDelta.y) with `spacing` between them and `padding` above the first, so
// rows added at run time never lie on top of one another. Horizontal placement is left to
// each child. Arranges every frame after the updates, and whenever Arrange is called.
class VerticalLayoutGroup : public Component {
public:
    float spacing = 0;
    float padding = 0;

    void Arrange();
    void LateUpdate() override { Arrange(); }
};

}  // namespace engine
