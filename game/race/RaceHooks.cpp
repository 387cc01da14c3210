/*
 * Keeps the static hooks through which race code reaches other parts of the game. The wrappers
 * test a hook before calling it and give a neutral result when it is empty, so callers need no
 * check of their own. Clear empties the hooks and is registered with ProcessStart while statics
 * are initialised.
 */
#include "game/race/RaceHooks.h"

#include "game/core/ProcessStart.h"

std::function<vehicle::WaypointsContainer*()> RaceHooks::matchWaypoints;
std::function<engine::Ref<PlayerManager>(engine::GameObject&)> RaceHooks::combatControllerOf;
std::function<bool(const PlayerManager&)> RaceHooks::isCombatDead;
std::function<bool()> RaceHooks::isRewardedAdReady;
std::function<void()> RaceHooks::requestBanner;
std::function<void()> RaceHooks::requestInterstitial;
std::function<void()> RaceHooks::setRankUp;
std::function<bool(engine::Component&, float, std::function<void()>)> RaceHooks::startCountDown;

namespace {
// Tests put the process back to its start; the hooks go with it.
const bool registered = [] {
    ProcessStart::Register([] { RaceHooks::Clear(); });
    return true;
}();
}  // namespace

vehicle::WaypointsContainer* RaceHooks::MatchWaypoints() { return matchWaypoints ? matchWaypoints() : nullptr; }

engine::Ref<PlayerManager> RaceHooks::CombatControllerOf(engine::GameObject& truck) {
    return combatControllerOf ? combatControllerOf(truck) : engine::Ref<PlayerManager>();
}

bool RaceHooks::IsCombatDead(const PlayerManager* combat) {
    // The null test comes first because the hook takes a reference; no controller counts as not
    // dead.
    return combat && isCombatDead && isCombatDead(*combat);
}

bool RaceHooks::RewardedAdReady() { return isRewardedAdReady && isRewardedAdReady(); }

void RaceHooks::RequestBanner() {
    if (requestBanner) requestBanner();
}

void RaceHooks::RequestInterstitial() {
    if (requestInterstitial) requestInterstitial();
}

void RaceHooks::RankUp() {
    if (setRankUp) setRankUp();
}

bool RaceHooks::StartCountDown(engine::Component* label, float seconds, std::function<void()> done) {
    // False also covers a null label or an empty hook. TimeTrialController relies on that to start
    // its own timer instead.
    return label && startCountDown && startCountDown(*label, seconds, std::move(done));
}

void RaceHooks::Clear() {
    (void)registered;
    // An std::function set to nullptr tests false, which the wrappers rely on. A new hook needs
    // its line here too, or it would survive the reset.
    matchWaypoints = nullptr;
    combatControllerOf = nullptr;
    isCombatDead = nullptr;
    isRewardedAdReady = nullptr;
    requestBanner = nullptr;
    requestInterstitial = nullptr;
    setRankUp = nullptr;
    startCountDown = nullptr;
}
