#pragma once
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/hud/NotificationController.h"
#include "game/race/TimeTrialTimer.h"
#include "game/results/EndGameCountDown.h"

// The last-man-standing panel of a match scene: position, lap and last-place texts, the notice
// queue and the mode's panels. The time-trial panels live here too.
class EliminationModeController : public engine::Component {
public:
    static inline engine::Ref<EliminationModeController> Instance;

    engine::Ref<engine::Text> lastPlace;
    engine::Ref<engine::Text> Position;
    engine::Ref<engine::Text> LapText;
    engine::Ref<engine::Text> BestTime;
    engine::Ref<engine::GameObject> endGameMenu;
    engine::Ref<engine::GameObject> winUI, lostUI;
    engine::Ref<engine::GameObject> lastManUI, lastManTimeUI;
    engine::Ref<engine::GameObject> TimeTrialGamePlayeUI, TimeTrialGameOverUI;
    engine::Ref<TimeTrialTimer> timeTrialTimer;
    engine::Ref<EndGameCountDown> m_CountDown;
    // The banner that shows the notices; without one a notice is only logged and lasts
    // noticeSeconds.
    engine::Ref<NotificationController> notificationController;
    std::deque<std::string> notification;

    void Awake() override { Instance = engine::Ref<EliminationModeController>(this); }

    // Queues a notice (high priority at the front; a text already waiting is not queued twice)
    // and shows the first one unless a notice is on screen.
    void showNotification(const std::string& msg, bool isHighPriority);
    // The notice on screen has finished: the next follows half a second later.
    void OnNotificationEnd();
    void CheckRemainingNotifications();
    void setPos(int currentPOs, int TotalPlayer);
    void setLaps(int currentLap, int TotalLaps);
    // The mode's end screen: win or lose view, rewards on a win, leaving the room 10 s later.
    void showEndRace(bool isWin);
    void FreezVehicle();
    void FinishedCountDown();
    // The notice currently on screen ("" when none).
    const std::string& showing() const { return showing_; }
    bool noticeOnScreen() const;
    float noticeSeconds = 2.5f;  // how long a notice stays when no banner widget runs it

private:
    void display(const std::string& msg);
    void noticeDone() { OnNotificationEnd(); }
    std::string showing_;
};
