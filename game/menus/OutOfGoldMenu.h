#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

struct PlayerDataSerializeable;

// The not-enough-cash popup of an upgrade: the cash held and the cash still missing for the
// selected truck's next upgrade.
class OutOfGoldMenu : public engine::Component {
public:
    engine::Ref<engine::Text> totalCoins;
    engine::Ref<engine::Text> requiredCoins;
    PlayerDataSerializeable* playerData = nullptr;

    void OnEnable() override;
};
