/*
 * Creates a new object from the named template for each message and puts it under this one. No
 * list is kept, since each notification times its own removal. A template without that component
 * still appears, with its text unchanged.
 */
#include "game/results/InGameNotificationManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "game/results/InGameNotification.h"

void InGameNotificationManager::Notify(const std::string& message) {
    engine::GameObject* shown = engine::Prefabs::Instantiate(notificationTemplate);
    if (!shown) return;  // the template is missing; Instantiate has logged it
    shown->transform().SetParent(&transform(), false);

    if (auto* notification = shown->GetComponent<InGameNotification>())
        notification->SetNotificationText(message);
    else
        engine::Debug::LogWarning("Notification template \"" + notificationTemplate + "\" has no notification component");
}
