#pragma once
#include <functional>

// What the results screens need from parts of the game that sit beside them rather than
// below them: the advert manager and the main menu's flags for the next visit. The application
// connects them when it starts. A service left unconnected counts as absent, as a scene
// without an advert manager does: nothing is shown and no flag is set.
class ResultsServices {
public:
    // The advert manager: hide the banner, whether a game-play interstitial is ready, show it.
    static inline std::function<void()> removeBanner;
    static inline std::function<bool()> isGamePlayAdReadyToShow;
    static inline std::function<void()> showPlacementAd;

    // The main menu's flags for its next opening: the rank-up popup, and the garage first.
    static inline std::function<void()> setRankUp;
    static inline std::function<void()> setGoToGarage;

    // Each call below does nothing when its service is not connected.
    static void RemoveBanner();
    static bool GamePlayAdReady();
    static void ShowPlacementAd();
    static void RankUp();
    static void GoToGarage();

    // Disconnects everything.
    static void Reset();
};
