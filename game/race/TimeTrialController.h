#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The time-trial results panel. When it is shown it grants the rewards, keeps the run as the
// arena's best time if it beats it, saves, and leaves the room ten seconds later. It also
// holds the game's clock formatter.
class TimeTrialController : public engine::Component {
public:
    engine::Ref<engine::Text> goldRewardForTimeMode;
    engine::Ref<engine::Text> cashRewardForTimeMode;
    engine::Ref<engine::Text> besttimeForTimeMode;
    engine::Ref<engine::Text> currenttimeForTimeMode;
    // The panel's end-of-game countdown label.
    engine::Ref<engine::Component> m_CountDown;

    static constexpr float kLeaveAfterSeconds = 10;

    void OnEnable() override;
    // The countdown has ended: leave the room (what follows is the match manager's).
    void FinishedCountDown();

    // Seconds as a clock text by one of the format keys ("#0:00.0", "0:00.00", "00.000",
    // ...); minutes, seconds and fractions are truncated, never rounded. Any other format
    // gives "error".
    static std::string FloatToTime(float toConvert, const std::string& format);

private:
    void recordBestTime(float runSeconds);
    void startLeaving();
};
