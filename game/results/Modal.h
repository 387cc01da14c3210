#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

// A panel shown over the game. Showing it activates its object and lets the player use its
// controls; closing it deactivates the object.
class Modal : public engine::Component {
public:
    // Locks or unlocks the panel's controls as a whole; optional.
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;

    virtual void CloseModal();
    virtual void Show();
    virtual void EnableInteractivity();
    virtual void DisableInteractivity();
};
