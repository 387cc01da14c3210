#pragma once
#include <functional>

#include "engine/core/Ref.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine
namespace vehicle {
class WaypointsContainer;
}
class PlayerManager;

// What race code needs from parts of the game that sit above or beside it (the match manager,
// the combat controller, the advert manager, the main menu, the results' countdown label).
// Whoever owns the part connects its hook; a hook left unconnected counts as "that part is not
// in the scene": no track, nobody dead, no advert ready, no flag set. Reset at process start.
class RaceHooks {
public:
    // The match manager's track for race positions in room matches.
    static std::function<vehicle::WaypointsContainer*()> matchWaypoints;
    // The combat controller on a truck's object, and whether it is destroyed right now.
    static std::function<engine::Ref<PlayerManager>(engine::GameObject&)> combatControllerOf;
    static std::function<bool(const PlayerManager&)> isCombatDead;
    // The advert manager: a rewarded video can be shown now; banner and interstitial requests.
    static std::function<bool()> isRewardedAdReady;
    static std::function<void()> requestBanner;
    static std::function<void()> requestInterstitial;
    // The main menu shows the rank-up popup at its next opening.
    static std::function<void()> setRankUp;
    // Starts a results countdown label: `seconds` down, then `done`. Returns false when the
    // component is not such a label.
    static std::function<bool(engine::Component& label, float seconds, std::function<void()> done)> startCountDown;

    // The calls race code makes; each is safe when its hook is not connected.
    static vehicle::WaypointsContainer* MatchWaypoints();
    static engine::Ref<PlayerManager> CombatControllerOf(engine::GameObject& truck);
    static bool IsCombatDead(const PlayerManager* combat);
    static bool RewardedAdReady();
    static void RequestBanner();
    static void RequestInterstitial();
    static void RankUp();
    static bool StartCountDown(engine::Component* label, float seconds, std::function<void()> done);

    // Disconnects every hook.
    static void Clear();
};
