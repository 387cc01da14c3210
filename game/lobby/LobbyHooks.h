#pragma once
#include <functional>
#include <memory>

namespace engine {
class Sprite;
}

// Calls from the lobby into the menu controller above it (the menu stack, its popups and the
// player pictures). The menu controller connects them when it is created and clears them when
// it goes; a lobby without a menu controller simply skips these steps.
struct LobbyHooks {
    // Opens the lobby screen (the multiplayer menu).
    static inline std::function<void()> openLobbyMenu;
    // Whether the back key may leave the current screen.
    static inline std::function<void(bool)> setLeaveEnable;
    // Goes back one screen.
    static inline std::function<void()> handleBackMenu;
    // Opens the loading popup unless it is the current popup.
    static inline std::function<void()> showLoadingMenu;
    // The picture for a player number of the room (a random one outside the list).
    static inline std::function<std::shared_ptr<engine::Sprite>(int)> playerSprite;

    static void Clear() {
        openLobbyMenu = nullptr;
        setLeaveEnable = nullptr;
        handleBackMenu = nullptr;
        showLoadingMenu = nullptr;
        playerSprite = nullptr;
    }
};
