#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// A short-lived message on screen ("Ann killed Bob"). It removes its own object once its
// lifetime has passed, so messages vanish in the order they came.
class InGameNotification : public engine::Component {
public:
    float m_Lifetime = 3;  // seconds of game time
    // The message label: the object's own, taken when the notification is created.
    engine::Ref<engine::Text> m_NotificationText;

    void Awake() override;
    void SetNotificationText(const std::string& message);
};
