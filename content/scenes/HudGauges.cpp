/*
 * Builds the speed and race clock panels on the HUD canvas and wires them to one SpeedAndClock
 * component on that canvas. The component gets references to the two changing texts and to the
 * clock's panel; captions, unit and backdrops stay fixed.
 */
#include "content/scenes/HudGauges.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/race/SpeedAndClock.h"

namespace content {

using engine::Color;
using engine::Ref;
using namespace content::ui;

void AddSpeedAndClock(engine::GameObject& canvas) {
    engine::Transform& root = canvas.transform();
    const Color shade{0, 0, 0, 0.45f}, amber{1.0f, 0.78f, 0.2f, 1};
    auto* gauges = canvas.AddComponent<SpeedAndClock>();

    engine::GameObject* meter = Element(root, "Speedometer", kBottomLeft, {20, 130}, {230, 80});
    Panel(meter->transform(), "Backdrop", shade, kCentre, {0, 0}, {230, 80});
    engine::Text* speed = Label(meter->transform(), "Speed", "0", 52, Color::white(), kLeft, {12, 0}, {130, 80});
    // Right-aligned digits grow to the left, so going from 9 to 120 doesn't move them against the
    // unit beside them.
    speed->alignment = engine::TextAnchor::MiddleRight;
    engine::Text* unit = Label(meter->transform(), "Unit", "km/h", 24, amber, kRight, {-12, -8}, {70, 40});
    unit->alignment = engine::TextAnchor::MiddleLeft;
    gauges->speedText = Ref<engine::Text>(speed);

    engine::GameObject* clock = Element(root, "RaceClock", kTopLeft, {20, -140}, {320, 50});
    Panel(clock->transform(), "Backdrop", shade, kCentre, {0, 0}, {320, 50});
    Label(clock->transform(), "Caption", "TIME", 24, amber, kLeft, {16, 0}, {90, 50})->alignment = engine::TextAnchor::MiddleLeft;
    engine::Text* time = Label(clock->transform(), "Time", "0:00.0", 32, Color::white(), kRight, {-16, 0}, {190, 50});
    time->alignment = engine::TextAnchor::MiddleRight;
    gauges->clockText = Ref<engine::Text>(time);
    // The whole panel is handed over, not just the text, so switching it off takes the backdrop
    // and caption along.
    gauges->clockPanel = Ref<engine::GameObject>(clock);
}

}  // namespace content
