/*
 * Forwards each request through a std::function slot that is tested first, since calling an empty
 * one throws. A static initializer registers Reset with ProcessStart, which empties the slots.
 */
#include "game/results/ResultsServices.h"

#include "game/core/ProcessStart.h"

namespace {
// Tests put the process back to its start; the connections go with it.
const bool registered = [] {
    ProcessStart::Register([] { ResultsServices::Reset(); });
    return true;
}();
}  // namespace

void ResultsServices::RemoveBanner() {
    if (removeBanner) removeBanner();
}

// The left operand guards the call, so an unconnected service reads as not ready.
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
