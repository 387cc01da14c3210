#include "game/results/ResultsServices.h"

void ResultsServices::RemoveBanner() {
    if (removeBanner) removeBanner();
}

bool ResultsServices::GamePlayAdReady() { return isGamePlayAdReadyToShow && isGamePlayAdReadyToShow(); }

void ResultsServices::ShowPlacementAd() {
    if (showPlacementAd) showPlacementAd();
}

void ResultsServices::RankUp() {
    if (setRankUp) setRankUp();
}

void ResultsServices::GoToGarage() {
    if (setGoToGarage) setGoToGarage();
}

void ResultsServices::Reset() {
    removeBanner = nullptr;
    isGamePlayAdReadyToShow = nullptr;
    showPlacementAd = nullptr;
    setRankUp = nullptr;
    setGoToGarage = nullptr;
}
