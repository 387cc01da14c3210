#pragma once
#include <cstdint>

// The popups that lie over the current menu, one at a time; each value indexes
// MainMenuManager::subMenusList.
enum class SubMenuNames : std::int32_t {
    SETTING_MENU = 0,
    CAR_UNLOCK_POPUP = 1,
    CAR_UPGRADE_POPUP = 2,
    OUT_OF_CASH = 3,           // not enough gold
    ENV_UNLOCK_POPUP = 4,
    LOADING = 5,
    CONGRATS_POPUP = 6,
    FREE_GOLD_POPUP = 7,
    LEVEL_UP = 8,
    NO_VIDEO_POPUP = 9,
    VIEWING_AD = 10,
    NO_INTERNET = 11,
    RANK_INFO = 12,
    OUT_OF_CASH_UPGRADE = 13,  // not enough cash
    NITROS = 14,
    STOREPANEL = 15,
    STORECONGRATS = 16,        // reserved: nothing opens it
    STORECONGRATSCASH = 17,
    LEVEL_UNLOCK_POPUP = 18,
};

inline constexpr int kSubMenuCount = 19;

// The popup's name as the code spells it ("RANK_INFO"), for logs and scripts.
inline const char* SubMenuNameText(SubMenuNames popup) {
    static const char* const names[kSubMenuCount] = {
        "SETTING_MENU", "CAR_UNLOCK_POPUP", "CAR_UPGRADE_POPUP", "OUT_OF_CASH",   "ENV_UNLOCK_POPUP",
        "LOADING",      "CONGRATS_POPUP",   "FREE_GOLD_POPUP",   "LEVEL_UP",      "NO_VIDEO_POPUP",
        "VIEWING_AD",   "NO_INTERNET",      "RANK_INFO",         "OUT_OF_CASH_UPGRADE", "NITROS",
        "STOREPANEL",   "STORECONGRATS",    "STORECONGRATSCASH", "LEVEL_UNLOCK_POPUP"};
    auto i = static_cast<int>(popup);
    return i >= 0 && i < kSubMenuCount ? names[i] : "?";
}
