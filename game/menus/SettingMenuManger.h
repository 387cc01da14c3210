#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"

// The settings popup: the steering (0 on-screen buttons, 1 tilt, 2 steering wheel), sound, and
// graphics quality (high is level 5, low level 0: no shadows, no fog). Every change is saved;
// a quality change shows its notice for one second of real time before it applies.
class SettingMenuManger : public engine::Component {
public:
    engine::Ref<engine::Image> Tilt, Steering, buttons;
    // Two pictures each: 0 the choice not taken, 1 the choice taken.
    std::vector<std::shared_ptr<engine::Sprite>> TiltSprite, SteeringSprite, buttonsSprite;
    engine::Ref<engine::Toggle> toggleSound;
    engine::Ref<engine::Toggle> toggleQuality;
    engine::Ref<engine::GameObject> qualityDialog;

    static constexpr float kQualityNoticeSeconds = 1;

    void OnEnable() override;

    void ChangeController(int index);
    void ToggleSound();
    void ToggleQuality();
    void changeQuality();

    // The analytics name of steering `index` ("Tilt"), or nullptr outside 0-2.
    static const char* ControllerName(int index);

private:
    engine::Task waitThenChangeQuality();
    void showChoice(int tilt, int steering, int buttons);
};
