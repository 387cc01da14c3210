#pragma once
#include <cstdint>

// The full-screen menus of the menu scene; each value indexes MainMenuManager::menusList.
enum class MenuNames : std::int32_t {
    MAIN_MENU = 0,
    VEHICLE_MENU = 1,           // the garage
    MODE_SELCT_MENU = 2,
    ENVIORNMENT_SELECTION = 3,  // the arenas
    MULTI_PLAYER = 4,           // the online lobby
    LEVEL_SELECTION = 5,
};

inline constexpr int kMenuCount = 6;

// The menu's name as the code spells it ("MODE_SELCT_MENU"), for logs and scripts.
inline const char* MenuNameText(MenuNames menu) {
    static const char* const names[kMenuCount] = {"MAIN_MENU",          "VEHICLE_MENU", "MODE_SELCT_MENU",
                                                  "ENVIORNMENT_SELECTION", "MULTI_PLAYER", "LEVEL_SELECTION"};
    auto i = static_cast<int>(menu);
    return i >= 0 && i < kMenuCount ? names[i] : "?";
}
