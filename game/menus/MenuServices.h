#pragma once
#include <functional>

// What the menus need from parts of the game beside them: the advert manager and the
// games service. Whoever builds those connects the hooks at start-up; a hook left unconnected
// counts as "that part is not there": no advert manager to create, no banner, no video ready,
// no leaderboard. Cleared at process start.
class MenuServices {
public:
    // The advert manager: whether one is alive (the menu creates it from its template
    // otherwise), hide the banner, and a rewarded video paying nitro charges (it sets its own
    // purpose flags and shows the video, or its "no video" popup).
    static inline std::function<bool()> advertManagerExists;
    static inline std::function<void()> removeBanner;
    static inline std::function<void()> showRewardedAdForNitros;
    // The games service's leaderboard.
    static inline std::function<void()> showLeaderBoard;

    static bool AdvertManagerExists() { return advertManagerExists && advertManagerExists(); }
    static void RemoveBanner() {
        if (removeBanner) removeBanner();
    }

    static void Clear();
};
