/*
 * Answers queries about connectivity and the player's name, and resets the static play-mode flags
 * and bot line-up between uses.
 */
#include "game/core/MultiPlayerGame.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/progress/PlayerDataController.h"

bool MultiPlayerGame::IsInternetConnection() {
    auto r = engine::Application::internetReachability();
    return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::string MultiPlayerGame::getDefaultPlayerName() {
    // The upper bound is exclusive, so 99999 is the largest number drawn.
    std::string name = "Guest " + std::to_string(engine::Random::Range(10, 100000));
    engine::Debug::Log("Na " + name);
    return name;
}

// Leaves the optional without a value, which is distinct from a chosen line-up of zero bots.
void MultiPlayerGame::ClearAIData() { TempNamesList.reset(); }

void MultiPlayerGame::ResetToStartValues() {
    PLAYER_LOADING = "loadingPlayer";
    isSinglePlayer = false;
    isLastManStandingMode = false;
    isTimeTrial = false;
    isDemolition = false;
    isLevelMode = false;
    NO_AI_CAR = 2;
    // Assignment copies the roster, so later edits to AI_NamesList leave BotRoster's own list
    // intact.
    AI_NamesList = BotRoster();
    TempNamesList.reset();
}

std::string MultiPlayerGame::getPlayerName() {
    auto* controller = PlayerDataController::Instance.get();
    return controller ? controller->playerData.playerName : std::string();
}
