/*
 * Shows this object's mesh while the flag is missing or has no texture, rechecked every frame.
 */
#include "content/scenes/FlagStandIn.h"

#include "engine/core/GameObject.h"

void FlagStandIn::Update() {
    auto* cloth = gameObject().GetComponent<engine::MeshRenderer>();
    engine::MeshRenderer* real = flag.get();
    if (cloth) cloth->setEnabled(!real || !real->material.texture);
}
