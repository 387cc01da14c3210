/*
 * Destroys the listed components during Awake, passing over empty references.
 */
#include "game/core/MobileDisable.h"

#include "engine/core/Engine.h"

void MobileDisable::Awake() {
    for (auto& behaviour : m_ObjectsToDisable)
        if (behaviour) engine::Destroy(behaviour.get());
}
