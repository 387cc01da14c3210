/*
 * Supplies default open and back hooks where none are set, and on destruction clears just the ones
 * it supplied.
 */
#include "content/scenes/LobbyScreenToggle.h"

#include "game/lobby/LobbyHooks.h"

namespace content {

void LobbyScreenToggle::Awake() {
    if (!LobbyHooks::openLobbyMenu) {
        // The lambda copies the Ref, so screen must be assigned before Awake runs.
        LobbyHooks::openLobbyMenu = [s = screen] { if (s) s->SetActive(true); };
        ownsOpen_ = true;
    }
    if (!LobbyHooks::handleBackMenu) {
        LobbyHooks::handleBackMenu = [s = screen] { if (s) s->SetActive(false); };
        ownsBack_ = true;
    }
}

void LobbyScreenToggle::OnDestroy() {
    if (ownsOpen_) LobbyHooks::openLobbyMenu = nullptr;
    if (ownsBack_) LobbyHooks::handleBackMenu = nullptr;
}

}  // namespace content
