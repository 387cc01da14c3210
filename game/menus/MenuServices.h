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
    // A banner for the level ladder.
    static inline std::function<void()> requestBanner;
    // A rewarded video can be shown now (the nitro offer of the mode menu asks).
    static inline std::function<bool()> isRewardedVideoReady;
    // The mode menu's interstitial: ready, and shown.
    static inline std::function<bool()> isMenuAdReady;
    static inline std::function<void()> showMenuInterstitial;
    // A rewarded video that unlocks the next level: the manager's purpose flags say "level
    // unlock" (not a revive, not nitro) before it shows the video; when the video completes it
    // calls the level ladder's UnlockLevel.
    static inline std::function<void()> showRewardedAdForLevelUnlock;
    // The games service's leaderboard.
    static inline std::function<void()> showLeaderBoard;

    static bool AdvertManagerExists() { return advertManagerExists && advertManagerExists(); }
    static void RemoveBanner() {
        if (removeBanner) removeBanner();
    }
    static void RequestBanner() {
        if (requestBanner) requestBanner();
    }
    static bool RewardedVideoReady() { return isRewardedVideoReady && isRewardedVideoReady(); }
    static bool MenuAdReady() { return isMenuAdReady && isMenuAdReady(); }

    static void Clear();
};
