/*
 * Fills a match with bot trucks, one per line-up identity. CreatAIPlayer draws a truck, a
 * behaviour and a route for each bot from lists that shrink as they are used, places it, tunes it
 * through applyPace and registers it for ranking; StartAI later enables the drivers kept in
 * AiList. The line-up and the bot count come from MultiPlayerGame, so setAIData must have run
 * first.
 */
#include "game/lobby/MultiPlayerEnemyCreator.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "game/combat/PlayerManager.h"
#include "game/core/MConstants.h"
#include "game/core/MatchHooks.h"
#include "game/core/MultiPlayerGame.h"
#include "game/race/LevelsManager.h"
#include "game/race/PlayerPositionController.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/WaypointsContainer.h"

namespace {
template <class T>
void removeFirst(std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}
}  // namespace

void MultiPlayerEnemyCreator::Awake() {
    // Match code reaches the spawner through this static reference, so a later scene's spawner
    // replaces the earlier one here.
    Instance = engine::Ref<MultiPlayerEnemyCreator>(this);
    AiList.clear();
}

void MultiPlayerEnemyCreator::CreatAIPlayer() {
    // A time trial is driven without bots.
    if (MultiPlayerGame::isTimeTrial) return;
    const auto& lineUp = MultiPlayerGame::TempNamesList;
    for (int i = 0; i < MultiPlayerGame::NO_AI_CAR; ++i) {
        // Checked on each pass because the draws below shrink the three lists. With two bots
        // wanted and one route listed, the first bot is created and the second pass logs and
        // stops.
        if (eneyVehicle.empty() || aIType.empty() || waypointsContainer.empty() || !lineUp ||
            i >= static_cast<int>(lineUp->size())) {
            engine::Debug::LogError("MultiPlayerEnemyCreator: not enough bot templates, routes or identities");
            return;
        }
        size_t a = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(eneyVehicle.size())));
        size_t b = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(aIType.size())));
        size_t c = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(waypointsContainer.size())));
        std::string truckName = eneyVehicle[a];
        int behaviour = aIType[b];
        engine::Ref<vehicle::WaypointsContainer> route = waypointsContainer[c];

        // the start place: the level's bot spawn point, or the scene's
        engine::GameObject* place = nullptr;
        if (MConstants::CurrentGameMode == MConstants::LEVEL) {
            auto* levels = LevelsManager::instance.get();
            Level* level = levels ? levels->CurrentLevel() : nullptr;
            if (level && i < static_cast<int>(level->aiCarsSpawnPoints.size()))
                place = level->aiCarsSpawnPoints[static_cast<size_t>(i)].get();
        } else if (i < static_cast<int>(spawnPositions.size())) {
            place = spawnPositions[static_cast<size_t>(i)].get();
        }
        // A missing place does not stop the spawn: the bot then starts at the world origin,
        // unrotated.
        if (!place) engine::Debug::LogWarning("MultiPlayerEnemyCreator: no start place for bot " + std::to_string(i));
        engine::Vector3 position = place ? place->transform().position() : engine::Vector3::zero();
        engine::Quaternion rotation = place ? place->transform().rotation() : engine::Quaternion::identity();

        // a bot is a plain local object: it exists only on the client that spawns it
        engine::GameObject* bot = engine::Prefabs::Instantiate(truckName, position + engine::Vector3::up(), rotation);
        if (!bot) return;
        auto* driver = bot->GetComponent<vehicle::AIController>();
        auto* progress = bot->GetComponent<PlayerPositionController>();
        applyPace(*bot, driver);
        if (driver) {
            driver->waypointsContainer = route;
            // Only the second bot, index 1, gets this flag.
            driver->semiFollowPlayer = i == 1;
        }
        if (progress) progress->waypointsContainer = route;
        if (MultiPlayerGame::isDemolition) {
            // Demolition overrides the drawn behaviour, which is still used up below.
            if (driver) driver->behavior = vehicle::AIBehavior::ChaseTarget;
            // The upper bound is exclusive, as the index draws above rely on, so a bot gets one to
            // three missiles.
            if (auto* combat = bot->GetComponent<PlayerManager>()) combat->AddMissilePickup(engine::Random::Range(1, 4));
        } else if (driver) {
            driver->behavior = static_cast<vehicle::AIBehavior>(behaviour);
        }
        AiList.push_back(engine::Ref<vehicle::AIController>(driver));
        if (progress) {
            // The match manager ranks the truck from here on. Its list holds a reference, so the
            // name and country set next still reach the ranking texts.
            if (MatchHooks::addAiPlayer) MatchHooks::addAiPlayer(progress);
            const AIPlayerData& identity = (*lineUp)[static_cast<size_t>(i)];
            progress->PlayerName = identity.aiName;
            progress->playerCountry = identity.aiCountry;
        }
        // Removal is by value and takes one copy, so an entry listed twice can serve two bots.
        removeFirst(eneyVehicle, truckName);
        removeFirst(aIType, behaviour);
        removeFirst(waypointsContainer, route);
    }
}

void MultiPlayerEnemyCreator::applyPace(engine::GameObject& bot, vehicle::AIController* driver) const {
    // At the neutral pace the template values stay untouched.
    if (botPace == 1.0f) return;
    if (auto* car = bot.GetComponent<vehicle::CarController>()) {
        car->maxSpeed *= botPace;
        // Copies the already scaled speed: at pace 0.5 a top speed of 100 becomes 50 in both
        // places, not 25.
        car->setup.maxSpeedKmh = car->maxSpeed;
        car->setup.engineTorque *= botPace;
    }
    if (driver) driver->lateralGrip *= botPace;
}

void MultiPlayerEnemyCreator::StartAI() {
    for (auto& driver : AiList)
        if (driver) driver->setEnabled(true);
}
