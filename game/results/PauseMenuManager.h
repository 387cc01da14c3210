#pragma once
#include "engine/core/Component.h"

// The pause panel of a match. Opening it (a scene control activates its object) all but stops
// game time (a thousandth of real time, so timers creep on rather than freeze) and silences
// the game; its buttons resume, leave for the menu scene, or restart the level.
class PauseMenuManager : public engine::Component {
public:
    static constexpr float kPausedTimeScale = 0.001f;

    void OnEnable() override;

    // Back to the match: time at the match's scale, sound as the settings say.
    void Resume();
    // Leaves the match for the menu (the garage opens there). A room match leaves its room and
    // the match manager's leave and disconnect handling loads the menu; a level leaves its
    // local room and loads the menu at once.
    void Continue();
    // Plays the level again.
    void Retry();

private:
    static void ShowHudLoading();
    static void RestoreSound();
};
