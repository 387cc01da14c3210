#pragma once
#include <string>

#include "game/core/Singleton.h"

// Shows messages as notifications stacked under this object.
class InGameNotificationManager : public Singleton<InGameNotificationManager> {
public:
    // Name of the notification template; its root carries an InGameNotification.
    std::string notificationTemplate;

    void Notify(const std::string& message);
};
