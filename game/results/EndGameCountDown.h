#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// A label that counts whole seconds down to zero and then runs an action (the results
// screen's 10 seconds, the time trial's and the elimination's end screens). It counts in game
// time, so it stands still while the game is paused.
class EndGameCountDown : public engine::Component {
public:
    float m_Time = 100;  // seconds left
    std::int32_t m_LastDisplayedTime = 0;
    bool m_CountingDown = false;
    // The label of its own object, taken when it is created.
    engine::Ref<engine::Text> m_CountDown;
    // The object stays active after creation only when this is set.
    bool deactiveOnStart = false;
    std::function<void()> m_CountDownFinished;

    void Awake() override;
    void Update() override;

    // Shows the label and counts `time` seconds down; a new call restarts the count.
    void StartCountDown(float time, std::function<void()> countDownFinished);
    // Runs the action now, if there is one, without stopping the count.
    void FireEvent();
};
