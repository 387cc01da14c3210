/*
 * Shows a panel by activating its object before unlocking its controls; closing only deactivates
 * it and leaves the lock state as it was.
 */
#include "game/results/Modal.h"

#include "engine/core/GameObject.h"

void Modal::CloseModal() { gameObject().SetActive(false); }

void Modal::Show() {
    gameObject().SetActive(true);
    EnableInteractivity();
}

void Modal::EnableInteractivity() {
    if (auto* group = m_CanvasGroup.get()) group->interactable = true;
}

void Modal::DisableInteractivity() {
    if (auto* group = m_CanvasGroup.get()) group->interactable = false;
}
