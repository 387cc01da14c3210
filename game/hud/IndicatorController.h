#pragma once
#include "engine/core/Component.h"

// An indicator that stays hidden until the player has chosen a single-player mode once (a new
// save's mode is 1).
class IndicatorController : public engine::Component {
public:
    void Start() override;
};
