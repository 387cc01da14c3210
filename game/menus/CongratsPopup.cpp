#include "game/menus/CongratsPopup.h"

#include <string>

#include "game/menus/MenuSave.h"
#include "game/menus/MenuServices.h"

void CongratsPopup::OnEnable() {
    playerData = MenuSave::Record();
    bool nitros = MenuServices::RewardIsNitros();
    // the amount of what the player is given: charges for nitro, gold otherwise
    if (requiredCoins) requiredCoins->text = std::to_string(nitros ? NitosReward : Reward);
    for (size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i]) sprites[i]->SetActive((i == 1) == nitros && i < 2);
}

void CongratsPopup::giveReward() {
    playerData = MenuSave::Record();
    if (!playerData) return;
    if (MenuServices::RewardIsNitros())
        playerData->NitrosCount += NitosReward;
    else
        playerData->PlayerGold += Reward;
    MenuSave::Save();
}
