#pragma once
#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Fades and locks a whole branch of the interface at once: its alpha multiplies the alpha of
// everything below it, and its flags can make the branch's widgets not interactable or let
// taps pass through it. Groups nest unless one ignores its parents.
class CanvasGroup : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    void setAlpha(float a);  // 0..1

    // What the groups above (and on) an object allow, enabled groups of active objects only.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);

private:
    float alpha_ = 1;
};

}  // namespace engine
