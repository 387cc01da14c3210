#pragma once
#include <functional>

// What the advert manager needs from the menus above it: the two popups a rewarded video
// leads to, and the level ladder's unlock. The menu scene connects them; unconnected, the
// call is logged and nothing opens. Reset at process start.
class AdsHooks {
public:
    enum class Popup { Congrats, NoVideo };

    static inline std::function<void(Popup)> openPopup;
    static inline std::function<void()> unlockLevel;

    static void OpenPopup(Popup popup);
    static void UnlockLevel();
    static void Clear();
};
