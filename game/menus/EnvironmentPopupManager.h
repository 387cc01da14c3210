#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

struct PlayerDataSerializeable;

// The arena unlock popup: the gold price of the chosen arena.
class EnvironmentPopupManager : public engine::Component {
public:
    engine::Ref<engine::Text> requiredCoins;
    PlayerDataSerializeable* playerData = nullptr;

    void OnEnable() override;
};
