#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/combat/HealthAndDamage.h"

// The name plate floating over a truck: the driver's name, the country flag and a health bar,
// always turned towards the camera. Bots show their own names and flags, other players' trucks
// their owners' nick names and "PlayerCountry" flags; the local player never sees a plate over
// its own truck.
class HealthUIKit : public engine::Component {
public:
    engine::Ref<engine::GameObject> healthPanel;  // the part turned to the camera
    engine::Ref<engine::Text> enemyName;
    engine::Ref<engine::Slider> healthSlider;
    engine::Ref<engine::Image> countryFlagImg;    // optional
    engine::Ref<HealthAndDamage> healthAndDamage; // the truck's health, found among the parents

    void Start() override;
    void Update() override;

    // Fills in the driver's name and flag (first frame).
    void setPlayerName();
    // Shows or hides the whole plate (for scene events).
    void setPlayerUI(bool visible);

private:
    void showFlag(const std::string& countryCode);
};
