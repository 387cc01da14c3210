/*
 * Registers particle renderers on enable and unregisters them on disable, in a heap-allocated list
 * that is never destroyed, so late calls at exit still find it.
 */
#include "engine/graphics/ParticleRenderer.h"

#include "engine/graphics/EnabledList.h"

namespace engine {

namespace {

EnabledList<ParticleRenderer>& enabledRenderers() {
    static auto* list = new EnabledList<ParticleRenderer>();
    return *list;
}

}  // namespace

void ParticleRenderer::OnEnable() { enabledRenderers().Add(this); }
void ParticleRenderer::OnDisable() { enabledRenderers().Remove(this); }

std::vector<ParticleRenderer*> ParticleRenderer::ActiveRenderers() { return enabledRenderers().Live(); }

}  // namespace engine
