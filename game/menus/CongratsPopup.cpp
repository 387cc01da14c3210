#include "game/menus/CongratsPopup.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "game/menus/MainMenuManager.h"
#include "game/progress/PlayerDataController.h"
#include "game/services/AdsManager.h"

namespace {
// A balance read from a save may be anything: it tops out rather than wrapping round.
std::int32_t Plus(std::int32_t balance, std::int32_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void CongratsPopup::OnEnable() {
    PlayerDataController* controller = PlayerDataController::Instance.get();
    playerData = controller ? &controller->playerData : nullptr;
    const bool nitro = AdsManager::isAddNitros;
    // The amount beside the picture is what the button pays: the nitro picture with the gold
    // amount would promise 50 charges and pay 4.
    if (engine::Text* amount = requiredCoins.get()) amount->text = std::to_string(nitro ? NitosReward : Reward);
    for (size_t i = 0; i < sprites.size(); ++i)
        if (engine::GameObject* picture = sprites[i].get()) picture->SetActive((i == 1) == nitro);
}

void CongratsPopup::giveReward() {
    PlayerDataController* controller = PlayerDataController::Instance.get();
    if (!controller) {
        engine::Debug::LogWarning("No save to pay the reward into");
        return;
    }
    PlayerDataSerializeable& record = controller->playerData;
    if (AdsManager::isAddNitros)
        record.NitrosCount = Plus(record.NitrosCount, NitosReward);
    else
        record.PlayerGold = Plus(record.PlayerGold, Reward);
    controller->Save();
    // the header shows the new balance at once, not at the next visit
    if (MainMenuManager* menu = MainMenuManager::Instance.get()) menu->RefreshData();
}
