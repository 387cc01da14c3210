#pragma once
#include "engine/core/Component.h"

// Detaches its object from its parent when created, keeping it where it is in the world
// (debris that must not move with the truck that threw it).
class parentnull : public engine::Component {
public:
    void Awake() override;
};
