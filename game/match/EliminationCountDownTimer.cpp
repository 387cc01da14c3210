/*
 * Turns a server time announced through a room property into a local countdown. The property
 * update arms the timer, and Update then recomputes the time left from the room clock on each
 * call, writes it to the label and raises the static expiry event once per arming.
 */
#include "game/match/EliminationCountDownTimer.h"

#include <cstdio>
#include <string>

#include "engine/core/Debug.h"
#include "kits/rooms/RoomService.h"

namespace {
// Two decimals with thousands separated, as the countdown label shows it.
std::string twoDecimals(double v) {
    // For 12345.678 the buffer holds "12345.68" with the dot at 5, so a comma goes in at 2, giving
    // "12,345.68". Starting after the minus sign keeps -123 from becoming "-,123".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    size_t dot = s.find('.');
    size_t start = s[0] == '-' ? 1 : 0;
    for (long i = static_cast<long>(dot) - 3; i > static_cast<long>(start); i -= 3) s.insert(static_cast<size_t>(i), ",");
    return s;
}
}  // namespace

void EliminationCountDownTimer::Start() {
    if (!Text) {
        engine::Debug::LogError("Reference to 'Text' is not set. Please set a valid reference.");
        textMissing_ = true;
    }
}

void EliminationCountDownTimer::OnRoomPropertiesUpdate(const rooms::PropertyTable& changedProps) {
    auto it = changedProps.find(CountdownStartTime);
    if (it == changedProps.end()) return;
    const float* t = it->second.get<float>();
    if (!t) return;
    isTimerRunning = true;
    startTime = *t;
}

void EliminationCountDownTimer::Update() {
    if (textMissing_ || !isTimerRunning) return;
    double remaining = Countdown - (rooms::RoomService::Instance().Time() - startTime);
    if (remaining > 0) {
        if (Text) Text->text = twoDecimals(remaining);
        return;
    }
    // Cleared before the event, so the expiry is raised once until another property update arms
    // the timer again.
    isTimerRunning = false;
    if (Text) Text->text = "";
    OnCountdownTimerHasExpired.Invoke();
}
