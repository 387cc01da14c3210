/*
 * Lets the player edit the saved name: OnEnable fills the input and hides the confirm control for
 * a moment, and OnNameChanged writes the result to the save and then to the room service.
 */
#include "game/lobby/PlayerNameHandler.h"

#include "engine/ui/InputField.h"
#include "game/core/MultiPlayerGame.h"
#include "game/progress/PlayerDataController.h"
#include "kits/rooms/RoomService.h"

namespace {
constexpr const char* kDefaultName = "Player";
}

void PlayerNameHandler::OnEnable() {
    auto* controller = PlayerDataController::Instance.get();
    std::string saved = controller ? controller->playerData.playerName : std::string();
    if (m_NameInput) m_NameInput->setText(saved == kDefaultName ? "" : saved);
    // Hidden again on each enable, so reopening the panel repeats the delay.
    if (okButton) okButton->SetActive(false);
    Invoke(&PlayerNameHandler::showOkBtn, kConfirmDelay);
}

void PlayerNameHandler::showOkBtn() {
    if (okButton) okButton->SetActive(true);
}

void PlayerNameHandler::OnNameChanged() {
    std::string name = m_NameInput ? m_NameInput->text() : std::string();
    if (name.empty()) name = MultiPlayerGame::getDefaultPlayerName();
    auto* controller = PlayerDataController::Instance.get();
    if (controller) {
        controller->playerData.playerName = name;
        controller->playerData.isPlayerNameSet = true;
        controller->Save();
    }
    // The nickname is read back through getPlayerName, so the save must be updated before this
    // call.
    rooms::RoomService::Instance().SetNickName(MultiPlayerGame::getPlayerName());
}
