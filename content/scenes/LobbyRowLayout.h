#pragma once
#include "engine/core/Component.h"

namespace content {

// Stacks the active children of a list container from its top, one row height apart, so that
// rows added or removed at any time line up.
class LobbyRowLayout : public engine::Component {
public:
    float rowHeight = 72;
    void LateUpdate() override;
};

}  // namespace content
