#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

struct PlayerDataSerializeable;

// The confirmation of a truck's unlock (gold) or, with isUpgrade, of its upgrade (cash): it
// shows the selected truck's price each time it opens. Its confirm button calls the garage.
class CarUnlockPopupMenu : public engine::Component {
public:
    engine::Ref<engine::Text> requiredCoins;
    PlayerDataSerializeable* playerData = nullptr;
    bool isUpgrade = false;

    void OnEnable() override;
};
