#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

struct PlayerDataSerializeable;

// The rank-up popup: the rank to come and its gold. Collecting it raises the rank by one and
// pays the gold; experience stays as it is.
class LevelUpMenuManager : public engine::Component {
public:
    std::int32_t Reward = 50;
    engine::Ref<engine::Text> requiredCoins;
    engine::Ref<engine::Text> rankText;
    PlayerDataSerializeable* playerData = nullptr;

    void OnEnable() override;
    void giveReward();
};
