/*
 * Keeps the enabled lights in one shared list that OnEnable and OnDisable maintain; ActiveLights
 * and sun read only its live entries, in the order they were enabled.
 */
#include "engine/graphics/Light.h"

#include "engine/graphics/EnabledList.h"

namespace engine {

namespace {

EnabledList<Light>& enabledLights() {
    static auto* list = new EnabledList<Light>();
    return *list;
}

}  // namespace

void Light::OnEnable() { enabledLights().Add(this); }
void Light::OnDisable() { enabledLights().Remove(this); }

std::vector<Light*> Light::ActiveLights() { return enabledLights().Live(); }

Light* Light::sun() {
    for (Light* l : enabledLights().Live())
        if (l->type == Type::Directional) return l;
    return nullptr;
}

}  // namespace engine
