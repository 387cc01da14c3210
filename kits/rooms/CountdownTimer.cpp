/*
 * Runs a countdown from a room property that holds its start time on the server clock.
 * SetStartTime writes the property, OnEnable and OnRoomPropertiesUpdate hand the value they find
 * to Begin, and Update then moves the countdown on and publishes its text.
 */
#include "kits/rooms/CountdownTimer.h"

#include "kits/rooms/RoomService.h"

namespace rooms {

void CountdownTimer::SetStartTime() {
    RoomService& service = RoomService::Instance();
    // Begin reads the value with get<float>, so it must be stored as a float.
    service.SetRoomProperties({{CountdownStartTime, Value(static_cast<float>(service.Time()))}});
}

void CountdownTimer::OnEnable() {
    // A scene that comes up while a countdown runs joins it; one that has run out is not
    // raised again.
    if (const Room* room = RoomService::Instance().CurrentRoom()) {
        auto it = room->customProperties.find(CountdownStartTime);
        if (it != room->customProperties.end()) Begin(it->second);
    }
}

void CountdownTimer::OnRoomPropertiesUpdate(const PropertyTable& changedProps) {
    auto it = changedProps.find(CountdownStartTime);
    if (it != changedProps.end()) Begin(it->second);
}

void CountdownTimer::Begin(const Value& startTime) {
    const float* start = startTime.get<float>();
    if (!start) return;  // removed, or not a time
    countdown_.setLength(Countdown);
    countdown_.Begin(*start, RoomService::Instance().Time());
}

void CountdownTimer::Update() {
    if (!countdown_.running()) return;
    StartCountdown::Frame frame = countdown_.Update(RoomService::Instance().Time());
    ShowText(frame.text);
    // Raised after ShowText, so listeners already find the last caption in place.
    if (frame.expiredNow) OnCountdownTimerHasExpired.Invoke();
}

void CountdownTimer::ShowText(const std::string& text) {
    // Update calls this on each pass while running; label and listeners hear only of changes.
    if (text == caption_) return;
    caption_ = text;
    if (engine::Text* label = Text.get()) label->text = caption_;
    onTextChanged.Invoke(caption_);
}

}  // namespace rooms
