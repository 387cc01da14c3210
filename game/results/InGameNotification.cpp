/*
 * Finds its label and schedules the removal of its whole object on creation, so setting the text
 * later does not lengthen its life.
 */
#include "game/results/InGameNotification.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void InGameNotification::Awake() {
    engine::Text* label = gameObject().GetComponent<engine::Text>();
    // Searched only when the object itself has no label.
    if (!label) label = gameObject().GetComponentInChildren<engine::Text>(true);
    m_NotificationText = label;
    engine::Destroy(&gameObject(), m_Lifetime);
}

void InGameNotification::SetNotificationText(const std::string& message) {
    if (auto* label = m_NotificationText.get()) label->text = message;
}
