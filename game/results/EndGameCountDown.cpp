/*
 * Counts a label down in Update and runs the stored action at zero; StartCountDown sets the time
 * and action and wakes the object.
 */
#include "game/results/EndGameCountDown.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void EndGameCountDown::Awake() {
    m_CountDown = gameObject().GetComponent<engine::Text>();
    // A count started while the object was still inactive wakes it; keep it showing.
    if (!m_CountingDown) gameObject().SetActive(deactiveOnStart);
}

void EndGameCountDown::StartCountDown(float time, std::function<void()> countDownFinished) {
    m_CountDownFinished = std::move(countDownFinished);
    m_Time = time;
    // Must be set before SetActive, because Awake may run inside that call and reads this flag.
    m_CountingDown = true;
    gameObject().SetActive(true);
}

void EndGameCountDown::FireEvent() {
    if (m_CountDownFinished) m_CountDownFinished();
}

void EndGameCountDown::Update() {
    if (!m_CountingDown) return;
    m_Time -= engine::Time::deltaTime();
    // Rounded up, so 9.2 seconds left still shows 10, and 0 appears only once the time is up.
    const auto shown = static_cast<std::int32_t>(std::ceil(m_Time));
    if (shown != m_LastDisplayedTime) {
        m_LastDisplayedTime = shown;
        if (auto* label = m_CountDown.get()) label->text = std::to_string(shown);
    }
    if (m_Time <= 0) {
        // Cleared first, so later frames do not run the action again.
        m_CountingDown = false;
        FireEvent();
    }
}
