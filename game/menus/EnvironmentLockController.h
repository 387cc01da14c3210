#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// One arena card of the arena menu: its price, its lock, and in time trials the best time
// (1500 s, the save's "no time yet", shows as 25:00.0). A card whose arena is not in the game
// yet shows "coming soon" and cannot be pressed.
class EnvironmentLockController : public engine::Component {
public:
    std::int32_t EnvironmentId = 1;
    engine::Ref<engine::GameObject> lockOverLay;
    engine::Ref<engine::GameObject> bestTime;
    engine::Ref<engine::Text> BestTimeValue;
    engine::Ref<engine::Text> priceText;
    // The card's "coming soon" sign and the card's own button.
    engine::Ref<engine::GameObject> comingSoon;
    engine::Ref<engine::Button> cardButton;

    void OnEnable() override;

private:
    void showBuilt(bool built);
};
