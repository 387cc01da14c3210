#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

struct PlayerDataSerializeable;

// The reward popup after a rewarded video: it pays gold, or nitro charges when the video was
// asked for by a nitro offer (the advert manager's isAddNitros), and saves.
class CongratsPopup : public engine::Component {
public:
    std::int32_t Reward = 50;
    std::int32_t NitosReward = 4;
    engine::Ref<engine::Text> requiredCoins;
    PlayerDataSerializeable* playerData = nullptr;
    std::vector<engine::Ref<engine::GameObject>> sprites;  // 0: the gold picture, 1: the nitro picture

    // Shows what the popup pays: the amount and its picture.
    void OnEnable() override;
    // The collect button: gold or nitro charges into the record, saved, and the menu's balances
    // shown again.
    void giveReward();
};
