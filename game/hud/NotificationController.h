#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "kits/tween/TweenPosition.h"

// The elimination controller lives in the match folder above the HUD; the banner reports to it
// through HudHooks.
class EliminationModeController;

// The sliding notice banner of the last-man-standing mode. The elimination controller feeds it
// one message at a time from its queue: the banner slides in (tween 0), stays timeToMove
// seconds, slides out (tween 1), and when the slide-out ends it hides itself and tells the
// controller, which shows the next queued message half a second later.
class NotificationController : public engine::Component {
public:
    std::vector<engine::Ref<tween::TweenPosition>> ListPos;  // 0 slides in, 1 slides out
    float timeToMove = 2;
    engine::Ref<engine::Text> notificationText;
    engine::Ref<EliminationModeController> eliminationModeController;
    bool showingNotification = false;

    void showNotification(const std::string& message);
    // The slide-out tween's completion (wired to its event in the scene).
    void OnAnimationEnd();
    // Run by name timeToMove seconds after the banner appears.
    void MoveForward();

    void OnEnable() override;

private:
    void enableTween(size_t index, bool on);
};
