#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "kits/rooms/RoomCallbacks.h"

// The elimination countdown every client runs from one room property (a server time), so all
// reach zero together.
class EliminationCountDownTimer : public rooms::RoomCallbacks {
public:
    static constexpr const char* CountdownStartTime = "EliminationCountDownTimer";
    static inline engine::Event<> OnCountdownTimerHasExpired;

    bool isTimerRunning = false;
    float startTime = 0;
    engine::Ref<engine::Text> Text;
    float Countdown = 5;

    void Start() override;
    void Update() override;
    void OnRoomPropertiesUpdate(const rooms::PropertyTable& changedProps) override;

private:
    bool textMissing_ = false;
};
