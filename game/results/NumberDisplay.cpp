/*
 * Steps a label from a start number towards a target. SetTargetValue stores the run and shows the
 * start; Update gathers frame time and, for a full interval, moves the counted time on and calls
 * TakeValueStep. That recomputes the value from the start instead of adding to the last one, so
 * truncation does not build up.
 */
#include "game/results/NumberDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void NumberDisplay::Awake() { m_TextBox = gameObject().GetComponent<engine::Text>(); }

engine::Text* NumberDisplay::textBox() const {
    if (auto* label = m_TextBox.get()) return label;
    return gameObject().GetComponent<engine::Text>();
}

void NumberDisplay::SetTargetValue(std::int32_t startAmount, std::int32_t target, float duration,
                                   std::function<void()> onComplete) {
    m_Start = m_Current = startAmount;
    m_Target = target;
    m_Duration = duration;
    m_DurationTimer = 0;
    m_OnComplete = std::move(onComplete);
    ShowCurrent();
}

void NumberDisplay::Update() {
    if (m_Current == m_Target || m_DurationTimer > m_Duration) return;
    m_Timer += engine::Time::deltaTime();
    if (m_Timer < m_SecondsBetweenUpdate) return;
    // One step per frame at most: a long frame delays the count instead of skipping numbers.
    m_Timer -= m_SecondsBetweenUpdate;
    m_DurationTimer += m_SecondsBetweenUpdate;
    TakeValueStep();
}

void NumberDisplay::TakeValueStep() {
    // A count of no length lands on its target at the first step.
    const float fraction = m_Duration > 0 ? m_DurationTimer / m_Duration : 1.0f;
    const double progress = m_Curve ? m_Curve(fraction) : fraction;
    // From 0 to 80 over one second, the first step of 0.125 s gives 80 * 0.125 = 10. The
    // subtraction is done in double because the difference of two 32-bit integers can overflow.
    double value = std::trunc(m_Start + progress * (static_cast<double>(m_Target) - m_Start));
    // A NaN would pass through the clamp and leave the integer cast undefined.
    if (!std::isfinite(value)) value = m_Target;
    value = std::clamp(value, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                       static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    m_Current = static_cast<std::int32_t>(value);
    ShowCurrent();
    if (m_Current == m_Target && m_OnComplete) m_OnComplete();
}

void NumberDisplay::ShowCurrent() {
    if (auto* label = textBox()) label->text = std::to_string(m_Current);
}
