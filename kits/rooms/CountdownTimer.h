#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "kits/rooms/RoomCallbacks.h"
#include "kits/rooms/StartCountdown.h"

namespace rooms {

// The start countdown of a match scene. When the room property "StartTime" (a server time)
// is set, it shows "Game starts in {0} seconds" with the remaining seconds to two decimals;
// when `Countdown` seconds have passed since that time it clears the text and raises
// OnCountdownTimerHasExpired. Every client counts against the shared server clock, so all
// expire together. Listeners subscribe in their OnEnable and unsubscribe in OnDisable:
//
//   CountdownTimer::OnCountdownTimerHasExpired.Subscribe([this] { OnCountdownTimerIsExpired(); }, this);
//   CountdownTimer::OnCountdownTimerHasExpired.UnsubscribeOwner(this);
class CountdownTimer : public RoomCallbacks {
public:
    static constexpr const char* CountdownStartTime = "StartTime";
    static inline engine::Event<> OnCountdownTimerHasExpired;

    float Countdown = 5.0f;
    // The label that shows the caption (from the scene; may be missing).
    engine::Ref<engine::Text> Text;
    // Raised whenever the caption changes ("" when it is cleared).
    engine::Event<const std::string&> onTextChanged;

    const std::string& caption() const { return caption_; }
    bool isTimerRunning() const { return countdown_.running(); }

    // Sets "StartTime" to the current server time: starts the countdown in the whole room.
    static void SetStartTime();

    void OnEnable() override;
    void Update() override;
    void OnRoomPropertiesUpdate(const PropertyTable& changedProps) override;

private:
    void Begin(const Value& startTime);
    void ShowText(const std::string& text);

    StartCountdown countdown_;
    std::string caption_;
};

}  // namespace rooms
