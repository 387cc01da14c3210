/*
 * Shows one player or bot in the lobby list and, for the local player's row, publishes that
 * player's state to the room. Initialize stores the owner id that isLocalRow compares with the
 * local actor number, so it has to run before Start for the row to count as local. Start then
 * either publishes and schedules setReady, or only fills in the display. Both the player sprite
 * and the flag go into PlayerColorImage, so the later call wins.
 */
#include "game/lobby/PlayerListEntry.h"

#include "engine/core/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MultiPlayerGame.h"
#include "game/lobby/CountriesFlags.h"
#include "game/lobby/LobbyHooks.h"
#include "game/progress/PlayerDataController.h"
#include "kits/rooms/RoomService.h"

namespace {
rooms::RoomService& room() { return rooms::RoomService::Instance(); }
std::string savedCountry() {
    auto* controller = PlayerDataController::Instance.get();
    return controller ? controller->playerData.countryCode : std::string();
}
}  // namespace

// Outside a room no row is local, whatever its owner id.
bool PlayerListEntry::isLocalRow() const { return room().InRoom() && ownerId == room().LocalPlayer().actorNumber; }

void PlayerListEntry::Start() {
    if (isLocalRow() && !isDummy) {
        const std::string country = savedCountry();
        room().SetLocalPlayerProperties({{MultiPlayerGame::PLAYER_READY, rooms::Value(isPlayerReady)},
                                         {MultiPlayerGame::PLAYER_COUNTRY, rooms::Value(country)}});
        // Clears a score left over from an earlier match.
        room().SetScore(room().LocalPlayer(), 0);
        showSavedCountry();
        // The delayed call flips isPlayerReady, so the row ends up ready only because the flag
        // starts out false.
        Invoke(&PlayerListEntry::setReady, 2);
        engine::Debug::Log("PlayerDataController.Instance.playerData.countryCode= " + country);
    } else if (isLocalRow()) {
        // A dummy row owned by the local player shows the same things but publishes nothing and
        // schedules no flip.
        showSavedCountry();
        SetPlayerReady(isPlayerReady);
    } else if (isDummy) {
        SetPlayerReady(true);
    }
}

void PlayerListEntry::showSavedCountry() { SetCountry(savedCountry()); }

void PlayerListEntry::Initialize(std::int32_t playerId, const std::string& playerName) {
    ownerId = playerId;
    if (PlayerNameText) PlayerNameText->text = playerName;
    // The name is already set at this point; only the sprite needs the room and the hook.
    if (!PlayerColorImage || !room().InRoom() || !LobbyHooks::playerSprite) return;
    for (const rooms::Player* p : room().PlayerList())
        if (p->actorNumber == ownerId) PlayerColorImage->sprite = LobbyHooks::playerSprite(room().GetPlayerNumber(*p));
}

void PlayerListEntry::SetPlayerReady(bool playerReady) {
    if (PlayerReadyButton) {
        PlayerReadyButton->text = playerReady ? kReadyText : kWaitingText;
        PlayerReadyButton->color = playerReady ? readyColor : engine::Color::white();
    }
    if (PlayerReadyImage) PlayerReadyImage->setEnabled(playerReady);
}

void PlayerListEntry::SetCountry(const std::string& country) {
    if (PlayerColorImage) PlayerColorImage->sprite = CountriesFlags::LoadFlag(country);
}

void PlayerListEntry::setReady() {
    isPlayerReady = !isPlayerReady;
    SetPlayerReady(isPlayerReady);
    // Published after the flip, so the room receives the same value the row now shows.
    room().SetLocalPlayerProperties({{MultiPlayerGame::PLAYER_READY, rooms::Value(isPlayerReady)}});
}
