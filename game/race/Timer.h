#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The match clock of room scenes, "MM : SS". It counts the race time up, or, in an arena
// played against the clock, the time left down to 00 : 00, where it raises the time-over flag
// (the match manager ends a demolition match on it). It counts only while the match has
// started and is not over, in a scene with a levels manager.
class Timer : public engine::Component {
public:
    static inline engine::Ref<Timer> Instance;

    engine::Ref<engine::Text> timerLabel;
    float time = 0;      // seconds counted so far
    float tempTime = 0;  // seconds shown

    void Awake() override { Instance = engine::Ref<Timer>(this); }
    void Start() override;
    void FixedUpdate() override;
    // Clears the time-over flag and counts from zero again.
    void resetTime();

    // "{minutes:00} : {seconds:00}", both truncated.
    static std::string Label(float seconds);
};
