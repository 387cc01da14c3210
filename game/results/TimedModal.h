#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "game/results/Modal.h"

// A panel that runs an action once its timer has run out. The timer runs on unscaled time,
// so it keeps going while the game is paused.
class TimedModal : public Modal {
public:
    float m_Timer = 0;  // seconds left
    // The last timed panel created.
    static inline engine::Ref<TimedModal> s_instance;
    std::function<void()> m_Callback;
    bool m_IsTiming = true;

    void Awake() override;
    void Update() override;

    void SetupTimer(float timer, std::function<void()> callback);
};
