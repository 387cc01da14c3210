#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/graphics/MeshRenderer.h"

// Until the player's country is known the menu's flag has no picture: a chequered racing flag
// on this object stands in front of it, and steps away once the country's flag is there.
class FlagStandIn : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> flag;  // the menu's flag (the controller's flagMaterial)

    void Update() override;
};
