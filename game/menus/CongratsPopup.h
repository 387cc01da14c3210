#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

struct PlayerDataSerializeable;

// The reward after a rewarded video: gold, or nitro charges when the video was watched for
// nitro. Collecting it adds the reward and saves.
class CongratsPopup : public engine::Component {
public:
    std::int32_t Reward = 50;
    std::int32_t NitosReward = 4;
    engine::Ref<engine::Text> requiredCoins;
    PlayerDataSerializeable* playerData = nullptr;
    std::vector<engine::Ref<engine::GameObject>> sprites;  // 0 the gold picture, 1 the nitro picture

    void OnEnable() override;
    void giveReward();
};
