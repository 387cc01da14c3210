/*
 * Keeps mesh renderers in one process-wide list from OnEnable to OnDisable; the list is allocated
 * once and never deleted, so it outlives static destruction.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/graphics/EnabledList.h"

namespace engine {

namespace {

EnabledList<MeshRenderer>& enabledRenderers() {
    static auto* list = new EnabledList<MeshRenderer>();
    return *list;
}

}  // namespace

void MeshRenderer::OnEnable() { enabledRenderers().Add(this); }
void MeshRenderer::OnDisable() { enabledRenderers().Remove(this); }

std::vector<MeshRenderer*> MeshRenderer::ActiveRenderers() { return enabledRenderers().Live(); }

}  // namespace engine
