/*
 * Keeps an object's effective activity in step with its own flag and its ancestors' flags, and
 * tells the scene only when the effective state really flips.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the flag changes, or the flip could not be detected.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    hierarchyActivityMayHaveChanged(was);
}

void GameObject::hierarchyActivityMayHaveChanged(bool wasActiveInHierarchy) {
    bool now = activeInHierarchy();
    // An object awaiting destruction can still be deactivated but is not activated again.
    if (now == wasActiveInHierarchy || (pendingDestroy_ && now)) return;
    if (now)
        scene_->activateTree(*this);
    else
        scene_->deactivateTree(*this);
}

void GameObject::attach(std::shared_ptr<Component> c) {
    Component& ref = *c;
    // The owner is set before the scene hears of the component.
    ref.owner_ = this;
    components_.push_back(std::move(c));
    scene_->onComponentAttached(ref);
}

}  // namespace engine
