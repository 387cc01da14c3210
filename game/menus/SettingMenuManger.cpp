/*
 * Applies the player's settings and mirrors them into the save record. Opening the popup loads the
 * record into the pictures and switches; after that each handler reads its control, applies the
 * value to the vehicle kit, audio or graphics, updates the record and saves. Quality takes a
 * longer way: ToggleQuality shows the notice and starts a coroutine, which calls changeQuality
 * when the wait is over.
 */
#include "game/menus/SettingMenuManger.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/graphics/QualitySettings.h"
#include "game/menus/GarageRecord.h"
#include "kits/analytics/Analytics.h"
#include "kits/vehicle/VehicleSettings.h"

namespace {
// An index outside the list leaves the current picture in place, so a partly filled sprite list
// does no harm.
void picture(engine::Ref<engine::Image>& image, const std::vector<std::shared_ptr<engine::Sprite>>& sprites, int i) {
    if (image && i >= 0 && i < static_cast<int>(sprites.size())) image->sprite = sprites[static_cast<size_t>(i)];
}
}  // namespace

const char* SettingMenuManger::ControllerName(int index) {
    static const char* const names[] = {"Buttons", "Tilt", "Steering"};
    return index >= 0 && index <= 2 ? names[index] : nullptr;
}

void SettingMenuManger::OnEnable() {
    PlayerDataSerializeable* record = GarageRecord::Record();
    if (!record) return;
    // Goes through the full handler, so opening the popup also hands the saved steering to the
    // vehicle settings, sends the analytics event and saves.
    ChangeController(record->SelectedControl);
    // the switches show the saved state; only the player's flips act on it
    if (toggleSound) toggleSound->SetIsOnWithoutNotify(record->isSoundOn);
    if (toggleQuality) toggleQuality->SetIsOnWithoutNotify(record->isHighQuality);
    if (qualityDialog) qualityDialog->SetActive(false);
}

void SettingMenuManger::showChoice(int tilt, int steering, int button) {
    picture(Tilt, TiltSprite, tilt);
    picture(Steering, SteeringSprite, steering);
    picture(buttons, buttonsSprite, button);
}

void SettingMenuManger::ChangeController(int index) {
    if (const char* name = ControllerName(index)) {
        // Exactly one picture gets sprite 1: index 2 gives showChoice(0, 1, 0), which marks the
        // wheel.
        showChoice(index == 1 ? 1 : 0, index == 2 ? 1 : 0, index == 0 ? 1 : 0);
        vehicle::VehicleSettings::Instance().setMobileController(index);
        if (PlayerDataSerializeable* record = GarageRecord::Record()) record->SelectedControl = index;
        analytics::Analytics::CustomEvent("ChangeController", {{"ControllerType", name}});
    }
    GarageRecord::Save();
}

void SettingMenuManger::ToggleSound() {
    // A missing switch counts as off and mutes the sound.
    bool on = toggleSound && toggleSound->isOn();
    engine::AudioListener::setVolume(on ? 1.0f : 0.0f);
    if (PlayerDataSerializeable* record = GarageRecord::Record()) record->isSoundOn = on;
    GarageRecord::Save();
}

void SettingMenuManger::ToggleQuality() {
    if (qualityDialog) qualityDialog->SetActive(true);
    StartCoroutine(waitThenChangeQuality());
}

engine::Task SettingMenuManger::waitThenChangeQuality() {
    // Measured in real time, so the notice also ends while game time is paused.
    const double until = engine::Time::realtimeSinceStartupAsDouble() + kQualityNoticeSeconds;
    co_await engine::WaitUntil{[until] { return engine::Time::realtimeSinceStartupAsDouble() >= until; }};
    changeQuality();
}

void SettingMenuManger::changeQuality() {
    // Read after the wait, not at the flip: a player who flips back within the second gets the
    // switch's latest state.
    bool high = toggleQuality && toggleQuality->isOn();
    int level = high ? engine::QualitySettings::kHighest : engine::QualitySettings::kLowest;
    engine::QualitySettings::SetQualityLevel(level, true);
    if (engine::GameObject* dialog = qualityDialog.get()) {
        // The third child shows only for the low level; the count is checked first because
        // GetChild(2) needs three children.
        if (dialog->transform().childCount() > 2) dialog->transform().GetChild(2)->gameObject().SetActive(level == 0);
        dialog->SetActive(false);
    }
    if (PlayerDataSerializeable* record = GarageRecord::Record()) record->isHighQuality = high;
    GarageRecord::Save();
}
