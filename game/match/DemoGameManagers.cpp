/*
 * Runs a match on one client from loading to results. The match starts when the countdown expires,
 * when the waiting time in Update runs out, or when the other players leave early; the last two
 * add bots first. StartElimantionTime opens the racing phase, in which updatePosition re-sorts
 * aiPlayersLis once a second. Ordinary matches end through the IS_GAME_OVER room property,
 * GameOver and EndOfGame, while a last-man match drops trucks through eliminate until the local
 * player is out or alone. The MConstants flags carry the phase between these steps.
 */
#include "game/match/DemoGameManagers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/MConstants.h"
#include "game/core/MatchHooks.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/VehicleKit.h"
#include "game/hud/HudMenuManager.h"
#include "game/lobby/MultiLobbyPanel.h"
#include "game/lobby/MultiPlayerEnemyCreator.h"
#include "game/match/EliminationCountDownTimer.h"
#include "game/match/EliminationModeController.h"
#include "kits/analytics/Analytics.h"
#include "game/match/ReadyToGO.h"
#include "game/match/VehicleSpawner.h"
#include "game/progress/PlayerDataController.h"
#include "game/race/LevelsManager.h"
#include "game/race/RaceHooks.h"
#include "game/results/AnnouncerModal.h"
#include "game/results/EndGameModal.h"
#include "game/results/LeaderboardElement.h"
#include "kits/rooms/NetworkView.h"
#include "kits/rooms/RoomService.h"
#include "kits/rooms/CountdownTimer.h"

namespace {
rooms::RoomService& room() { return rooms::RoomService::Instance(); }
HudMenuManager* hud() { return HudMenuManager::instance.get(); }
EliminationModeController* panel() { return EliminationModeController::Instance.get(); }
void show(engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
bool isMultiplayer() { return MConstants::CurrentGameMode == MConstants::MULTI_PLAYER; }
}  // namespace

// --- creation and first frame ------------------------------------------------------------

void DemoGameManagers::Awake() {
    // These flags are static and outlive the scene, so each match has to put them back before
    // anything reads them.
    MConstants::isRaceOver = false;
    MConstants::isRaceOverEnabled = false;
    MConstants::isTimeOver = false;
    MConstants::isTimeStart = false;
    Instance = engine::Ref<DemoGameManagers>(this);
    aiPlayersLis.clear();
    // The hooks capture this object, so they must be cleared before it goes away; OnDestroy does
    // that.
    MatchHooks::addAiPlayer = [this](PlayerPositionController* p) { addAiPlayer(p); };
    MatchHooks::updatePosition = [this] { updatePosition(); };
    RaceHooks::matchWaypoints = [this] { return waypointsContainer.get(); };
    // In demolition and level mode the component's own round limit stays in force.
    if (!MultiPlayerGame::isDemolition && !MultiPlayerGame::isLevelMode && levelManager)
        MultiPlayerMAXRound = levelManager->MultiPlayerMAXRound;
}

void DemoGameManagers::OnEnable() {
    // Passing this as the owner is what lets OnDisable remove the handler again.
    rooms::CountdownTimer::OnCountdownTimerHasExpired.Subscribe([this] { OnCountdownTimerIsExpired(); }, this);
    EliminationCountDownTimer::OnCountdownTimerHasExpired.Subscribe([this] { OnEliminationTimeEnd(); }, this);
}

void DemoGameManagers::OnDisable() {
    rooms::CountdownTimer::OnCountdownTimerHasExpired.UnsubscribeOwner(this);
    EliminationCountDownTimer::OnCountdownTimerHasExpired.UnsubscribeOwner(this);
}

void DemoGameManagers::OnDestroy() {
    // A newer manager may already have installed its own hooks in Awake; an older one destroyed
    // afterwards must not wipe them.
    if (Instance.get() != this) return;
    MatchHooks::Clear();
    RaceHooks::matchWaypoints = nullptr;
}

void DemoGameManagers::Start() {
    if (auto* p = panel()) {
        show(p->lastManUI, false);
        show(p->TimeTrialGamePlayeUI, false);
    }
    if (auto* h = hud()) {
        show(h->racinUI, MConstants::CurrentGameMode == MConstants::LEVEL);
        if (levelManager) h->setLaps(1, levelManager->PlayerLaps);
    }
    show(mLoadingScreen, true);
    setLocalLoaded();
    // The waiting time in Update counts from here.
    StartTime = engine::Time::time();
    // Built hidden now, so that EndOfGame only has to fill and show it.
    CreateEndGameModal(m_MultiplayerGameModal);
    int level = PlayerDataController::Instance ? PlayerDataController::Instance->playerData.multiplayerLevel : 0;
    analytics::Analytics::CustomEvent("level_start", {{"level_index", std::to_string(level)}});
}

void DemoGameManagers::setLocalLoaded() { room().SetLocalPlayerProperties({{PLAYER_LOADED_LEVEL, rooms::Value(true)}}); }

// --- waiting for the players ---------------------------------------------------------------

bool DemoGameManagers::everyPlayerLoaded() const {
    // A player counts as loaded only with the property present, of type bool and true. One player
    // without it holds back the start time.
    for (const rooms::Player* p : room().PlayerList()) {
        auto it = p->customProperties.find(PLAYER_LOADED_LEVEL);
        if (it == p->customProperties.end()) return false;
        const bool* loaded = it->second.get<bool>();
        if (!loaded || !*loaded) return false;
    }
    return true;
}

void DemoGameManagers::OnPlayerPropertiesUpdate(const rooms::Player&, const rooms::PropertyTable& changedProps) {
    // Only the master reacts, so a single client writes the start time. It is given in room time,
    // because the clients' local clocks do not agree.
    if (!room().IsMasterClient()) return;
    if (!changedProps.count(PLAYER_LOADED_LEVEL)) return;
    if (!everyPlayerLoaded()) return;
    room().SetRoomProperties({{"StartTime", rooms::Value(static_cast<float>(room().Time()))}});
}

void DemoGameManagers::OnRoomPropertiesUpdate(const rooms::PropertyTable& changedProps) {
    if (auto named = changedProps.find(ELIMINATED_TRUCK); named != changedProps.end() && MConstants::isTimeStart &&
                                                          !MConstants::isRaceOver && MultiPlayerGame::isLastManStandingMode) {
        // Trucks are matched by network view id because list positions can differ between clients.
        // A value of another type gives null and skips the search.
        const std::int32_t* viewId = named->second.get<std::int32_t>();
        for (std::size_t i = 0; viewId && i < aiPlayersLis.size(); ++i) {
            const PlayerPositionController* truck = aiPlayersLis[i].get();
            const rooms::NetworkView* view = truck ? truck->networkView.get() : nullptr;
            if (view && view->viewId() == *viewId) {
                eliminate(i);
                break;
            }
        }
    }
    auto it = changedProps.find(IS_GAME_OVER);
    if (it == changedProps.end()) return;
    const bool* over = it->second.get<bool>();
    if (over && *over) GameOver();
}

// This start adds no bots; it goes ahead with the trucks already there.
void DemoGameManagers::OnCountdownTimerIsExpired() { StartGame(); }

// --- every frame ------------------------------------------------------------------------------

void DemoGameManagers::Update() {
    if (!isMultiplayer()) return;
    // the demolition clock ran out on the master: the match ends for everybody
    if (room().IsMasterClient() && MConstants::isTimeOver && !gameOver && MultiPlayerGame::isDemolition) {
        // Set together with the request, so the following frames do not send it again.
        gameOver = true;
        room().SetRoomProperties({{IS_GAME_OVER, rooms::Value(true)}});
    }
    // this client's race is over: any client ends the match
    if (MConstants::isRaceOver && !gameOver && !MultiPlayerGame::isLastManStandingMode) {
        // Last-man matches are left out because there isRaceOver can mean that just this player
        // was eliminated while the others race on.
        room().SetRoomProperties({{IS_GAME_OVER, rooms::Value(true)}});
        if (audioSource) audioSource->Play();
        gameOver = true;
    }
    // Everything below concerns the wait before the start.
    if (MConstants::isTimeStart) return;
    float now = engine::Time::time();
    // The loaded mark is sent once more five seconds before the wait ends. With a wait of 30
    // seconds it goes out at 25, and the bots come at 30.
    if (now >= StartTime + waitToStartGame - 5 && !PlayerReadyDone) {
        PlayerReadyDone = true;
        setLocalLoaded();
    }
    // Happens once, since StartGame sets isTimeStart and the check above then returns.
    if (now >= StartTime + waitToStartGame) fillWithBotsAndStart();
}

void DemoGameManagers::fillWithBotsAndStart() {
    // The order matters: the line-up supplies the bot count and identities that CreatAIPlayer
    // reads, and the bots should be in place before the match starts.
    MultiPlayerGame::setAIData();
    if (auto* creator = MultiPlayerEnemyCreator::Instance.get()) creator->CreatAIPlayer();
    StartGame();
}

// --- the match start ---------------------------------------------------------------------

void DemoGameManagers::StartGame() {
    if (vehicleSpawner) vehicleSpawner->Spawn(room().LocalPlayer().actorNumber);
    show(mLoadingScreen, false);
    MConstants::isRaceOver = false;
    // Ends the waiting phase and lets updatePosition and the elimination handlers act.
    MConstants::isTimeStart = true;
    if (auto* ready = ReadyToGO::Instance.get()) ready->readyToGo();
    engine::Time::setTimeScale(MConstants::TIME_SCALE);
}

// Begins the racing phase. Outside last-man mode it sets up the HUD and starts the ranking; in
// last-man mode it opens an elimination round and runs again, three seconds after each
// elimination, while more than one truck remains.
void DemoGameManagers::StartElimantionTime() {
    auto* p = panel();
    if (!MultiPlayerGame::isLastManStandingMode) {
        if (levelManager) levelManager->startTime = engine::Time::time();
        if (p) {
            show(p->lastManUI, false);
            show(p->lastManTimeUI, false);
        }
        if (auto* h = hud()) show(h->racinUI, !MultiPlayerGame::isTimeTrial);
        if (p) {
            show(p->TimeTrialGamePlayeUI, MultiPlayerGame::isTimeTrial);
            if (p->timeTrialTimer && MultiPlayerGame::isTimeTrial) p->timeTrialTimer->isTimerRunning = true;
        }
        startRanking();
        return;
    }
    if (p) {
        show(p->lastManUI, true);
        show(p->lastManTimeUI, true);
        show(p->TimeTrialGamePlayeUI, false);
    }
    if (auto* h = hud()) show(h->racinUI, false);
    // The round's start is shared as room time, so clients can measure the same countdown from it.
    room().SetRoomProperties(
        {{EliminationCountDownTimer::CountdownStartTime, rooms::Value(static_cast<float>(room().Time()))}});
    if (p && !msgsList.empty()) p->showNotification(msgsList[0], false);
    // Only the first round shows the second message and starts the ranking; later rounds keep the
    // ranking that is already repeating.
    if (isFirstTime) {
        if (p && msgsList.size() > 1) p->showNotification(msgsList[1], false);
        isFirstTime = false;
        startRanking();
    }
}

// One ranking a second, however often the racing phase begins (a repeated match start).
void DemoGameManagers::startRanking() {
    CancelInvoke(&DemoGameManagers::updatePosition);
    InvokeRepeating(&DemoGameManagers::updatePosition, 1, 1);
}

// --- ranking ---------------------------------------------------------------------------------

int DemoGameManagers::RankValue(const PlayerPositionController& p) {
    // Two decimals survive as an integer: 12.345 points become 1234.
    double scaled = static_cast<double>(p.TotalDistanecPoints) * 100.0;
    // truncated toward zero and kept within a 32-bit integer
    scaled = std::clamp(scaled, static_cast<double>(std::numeric_limits<int>::min()),
                        static_cast<double>(std::numeric_limits<int>::max()));
    return static_cast<int>(scaled);
}

// A negative result puts a first: with values 1500 for a and 1200 for b it returns -300.
int DemoGameManagers::LeaderboardSort2(const PlayerPositionController& a, const PlayerPositionController& b) {
    return RankValue(b) - RankValue(a);
}

bool DemoGameManagers::RanksAhead(const PlayerPositionController& a, const PlayerPositionController& b) {
    // Whoever crossed the line is ahead of whoever has not, however far the others drove on.
    if (a.finished() != b.finished()) return a.finished();
    // Among finishers the place decides, so points gathered after the line cannot reorder them.
    if (a.finished()) return a.playerPoisition < b.playerPoisition;
    return LeaderboardSort2(a, b) < 0;
}

int DemoGameManagers::LeaderboardSort(const LeaderboardElement& a, const LeaderboardElement& b) {
    return b.score() - a.score();
}

// Gives -1 when the local truck is unset or not in the list, which the callers' plus one turns
// into position 0.
int DemoGameManagers::localIndex() const {
    for (size_t i = 0; i < aiPlayersLis.size(); ++i)
        if (aiPlayersLis[i] && aiPlayersLis[i] == localPlayer) return static_cast<int>(i);
    return -1;
}

void DemoGameManagers::addAiPlayer(PlayerPositionController* player) {
    aiPlayersLis.push_back(engine::Ref<PlayerPositionController>(player));
    // A provisional first place, shown until updatePosition has ranked the trucks; only the count
    // is meaningful.
    if (auto* h = hud()) h->setPos(1, static_cast<int>(aiPlayersLis.size()));
}

void DemoGameManagers::setHudLaps() {
    if (!levelManager || !localPlayer) return;
    // The lap counter starts at zero, so lap 0 is shown as lap 1.
    int lap = localPlayer->lap + 1;
    if (auto* h = hud()) h->setLaps(lap, levelManager->PlayerLaps);
    if (auto* p = panel()) p->setLaps(lap, levelManager->PlayerLaps);
}

void DemoGameManagers::updatePosition() {
    if (!MConstants::isTimeStart) return;
    // This has to come before the sort, whose comparison dereferences both trucks unchecked.
    std::erase_if(aiPlayersLis, [](const auto& r) { return !r; });  // trucks whose objects are gone
    std::sort(aiPlayersLis.begin(), aiPlayersLis.end(), [](const auto& a, const auto& b) { return RanksAhead(*a, *b); });
    int n = static_cast<int>(aiPlayersLis.size());
    currentPosition = localIndex();
    if (auto* h = hud()) h->setPos(currentPosition + 1, n);

    if (MultiPlayerGame::isLastManStandingMode) {
        auto* p = panel();
        if (p) p->setPos(currentPosition + 1, n);
        if (currentPosition + 1 == n) {
            if (p && p->lastPlace) p->lastPlace->text = "You";
            // Warns on dropping into last place, not every second spent there, and never queues a
            // second message while one is pending.
            if (lastPosition != currentPosition && !isShowingLastPlaceMsg) {
                isShowingLastPlaceMsg = true;
                Invoke(&DemoGameManagers::showLastPlaceMessage, 1);
            }
        } else if (p && p->lastPlace && n > 0) {
            p->lastPlace->text = aiPlayersLis.back()->PlayerName;
        }
        // Stored after the comparison above, so the next ranking can tell a fresh drop from
        // staying last.
        lastPosition = currentPosition;
    } else if (n > 0 && aiPlayersLis.front()->TotalDistanecPoints + 4 >= MultiPlayerMAXRound &&
               !MConstants::isRaceOverEnabled) {
        // the leader is four points from the end: the finish line opens
        if (levelManager) levelManager->endTime = engine::Time::time();
        if (auto* p = panel(); p && p->timeTrialTimer) p->timeTrialTimer->isTimerRunning = false;
        // Also keeps this branch from running again, so the end time is taken once. With a limit
        // of 40 it happens at the first ranking where the leader has 36 points or more.
        MConstants::isRaceOverEnabled = true;
    }
    setHudLaps();
}

void DemoGameManagers::showLastPlaceMessage() {
    // Cleared even if nothing is shown, so a later drop can warn again. The position is checked
    // anew because the player may have overtaken someone during the one-second delay.
    isShowingLastPlaceMsg = false;
    int n = static_cast<int>(aiPlayersLis.size());
    if (localIndex() + 1 == n && msgsList.size() > 2)
        if (auto* p = panel()) p->showNotification(msgsList[2], true);
}

// --- elimination ------------------------------------------------------------------------------

void DemoGameManagers::OnEliminationTimeEnd() {
    // A client that has not started races nobody yet: it eliminates no one (and its list may
    // still hold trucks that left before the start).
    if (!MConstants::isTimeStart) return;
    // The last ranking can be up to a second old, and the back of the list decides who goes. It
    // also removes vanished trucks, so the empty check has to follow it.
    updatePosition();
    if (aiPlayersLis.empty()) return;
    if (!room().OfflineMode()) {
        // online the master's ranking decides for everybody, through the room
        if (!room().IsMasterClient()) return;
        const rooms::NetworkView* view = aiPlayersLis.back()->networkView.get();
        if (view && view->isNetworked()) {
            // Nothing is removed here: the truck goes when the property arrives in
            // OnRoomPropertiesUpdate, on the master as on the others.
            room().SetRoomProperties({{std::string(ELIMINATED_TRUCK), rooms::Value(view->viewId())}});
            return;
        }
    }
    // Reached offline, and on the master for a truck without a networked view, such as a locally
    // created bot, which the room could not identify.
    eliminate(aiPlayersLis.size() - 1);
}

// Takes a truck out of the last-man match: the local player's own ends its match on the lose
// screen, any other leaves the field, and the last one left wins.
void DemoGameManagers::eliminate(std::size_t index) {
    auto* p = panel();
    if (index >= aiPlayersLis.size()) return;
    if (aiPlayersLis[index] == localPlayer) {
        if (p) p->showNotification("YOU HAVE BEEN ELIMINATED.", true);
        // Makes OnRoomPropertiesUpdate ignore further eliminations on this client. The truck stays
        // in the list, since the lose screen follows anyway.
        MConstants::isRaceOver = true;
        VehicleKit::FreezePlayerVehicle();
        Invoke(&DemoGameManagers::endLastManGame, 2);
        return;
    }
    // Keeps the truck reachable after the erase, for its name and for switching it off.
    engine::Ref<PlayerPositionController> last = aiPlayersLis[index];
    aiPlayersLis.erase(aiPlayersLis.begin() + static_cast<std::ptrdiff_t>(index));
    if (p) p->showNotification(last->PlayerName + " HAS BEEN ELIMINATED.", true);
    last->gameObject().SetActive(false);
    // Refreshes the places for the smaller field without waiting for the next repeat.
    updatePosition();
    // From three trucks, one elimination leaves two and another round follows; the next leaves
    // one, and the win sequence below runs.
    if (aiPlayersLis.size() > 1) {
        Invoke(&DemoGameManagers::StartElimantionTime, 3);
        return;
    }
    if (p && msgsList.size() > 3) p->showNotification(msgsList[3], true);
    MConstants::isRaceOver = true;
    engine::GameObject* vehicle = VehicleKit::PlayerVehicleObject();
    // The win still counts without a camera or vehicle; only the finish view is skipped.
    if (levelManager && levelManager->FinishSToryCamera && vehicle) {
        StoryCamera = levelManager->FinishSToryCamera;
        StoryCamera->transform().SetParent(&vehicle->transform(), false);
        StoryCamera->transform().setLocalPosition(engine::Vector3::zero());
        StoryCamera->transform().setLocalRotation(engine::Quaternion::identity());
        levelManager->Target = engine::Ref<engine::GameObject>(vehicle);
        StoryCamera->SetActive(true);
    }
    Invoke(&DemoGameManagers::endLastManGameWin, 4);
}

void DemoGameManagers::endLastManGame() {
    if (auto* p = panel()) p->showEndRace(false);
}

void DemoGameManagers::endLastManGameWin() {
    // Undoes the match time scale set in StartGame before the win screen appears.
    engine::Time::setTimeScale(1);
    if (auto* p = panel()) p->showEndRace(true);
}

// --- the match end ------------------------------------------------------------------------------

void DemoGameManagers::GameOver() {
    // Stops Update from requesting an end that has already been announced.
    gameOver = true;
    MConstants::isRaceOver = true;
    // Two clients may end the match in the same moment: the results come once.
    if (endScheduled_) return;
    endScheduled_ = true;
    Invoke(&DemoGameManagers::EndOfGame, 4);
}

void DemoGameManagers::EndOfGame() {
    // Once per match, however it ended (the "gameOver" property, everybody leaving, or both).
    if (ended_) return;
    ended_ = true;
    engine::Time::setTimeScale(1);
    gameOver = true;
    // setAIData keeps an existing line-up, so without this the next match would meet the same
    // bots.
    MultiPlayerGame::ClearAIData();
    // A time trial has no leaderboard; its own panel also stands in when the results modal could
    // not be created.
    if (!m_EndGameModal || MultiPlayerGame::isTimeTrial) {
        if (auto* p = panel()) show(p->TimeTrialGameOverUI, true);
        return;
    }
    m_EndGameModal->setLeadeBoarList(GetLeaderboardElements());
    m_EndGameModal->Show();
}

std::vector<LeaderboardElement> DemoGameManagers::GetLeaderboardElements() {
    engine::Debug::Log("localPlayer" + (localPlayer ? localPlayer->PlayerName : std::string()));
    // Each element with its truck's finishing place: finishers come first, in their order.
    std::vector<std::pair<LeaderboardElement, int>> ranked;
    for (auto& ref : aiPlayersLis) {
        PlayerPositionController* v = ref.get();
        if (!v) continue;
        bool local = ref == localPlayer;
        // The shown score is the rank value less ten per place: 3000 at place 2 gives 2980.
        LeaderboardElement e(local ? "You" : v->PlayerName, local ? engine::Color::red() : engine::Color::white(),
                             RankValue(*v) - 10 * v->playerPoisition, v->playerCountry);
        e.SetLocal(local);
        // Trucks that never finished share the largest place, which puts them behind all finishers
        // and leaves their order to the score.
        ranked.emplace_back(e, v->finished() ? v->playerPoisition : std::numeric_limits<int>::max());
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second < b.second;
        return LeaderboardSort(a.first, b.first) < 0;
    });
    std::vector<LeaderboardElement> elements;
    for (auto& [element, place] : ranked) elements.push_back(element);
    // Ranks follow the sorted order from 1. Places 1 and 2 plus unfinished scores 2500 and 2700
    // give ranks 1, 2, 4 and 3.
    for (size_t i = 0; i < elements.size(); ++i) elements[i].SetRank(static_cast<int>(i) + 1);
    return elements;
}

void DemoGameManagers::CreateEndGameModal(const std::string& templateName) {
    if (templateName.empty() || !engine::Prefabs::Has(templateName)) return;
    // A repeated call replaces the earlier modal instead of leaving two in the scene.
    if (m_EndGameModal) engine::Destroy(&m_EndGameModal->gameObject());
    engine::GameObject* copy = engine::Prefabs::Instantiate(templateName);
    if (!copy) return;
    if (m_EndGameUiParent) copy->transform().SetParent(&m_EndGameUiParent->transform(), false);
    m_EndGameModal = engine::Ref<EndGameModal>(copy->GetComponent<EndGameModal>());
    copy->SetActive(false);
}

void DemoGameManagers::playNitroSound() {
    if (audioSource && nitroSoundClip) audioSource->PlayOneShot(nitroSoundClip);
}

void DemoGameManagers::Leave() { engine::SceneManager::LoadScene("UIscene"); }

// --- players leaving and the connection -------------------------------------------------------

void DemoGameManagers::OnPlayerLeftRoom(const rooms::Player&) {
    engine::Debug::Log("PlayerLeft");
    // The match goes on while at least two players remain.
    if (room().PlayerList().size() > 1) return;
    // this player's match has already ended (the others leave from their results): no second end
    if (MConstants::isRaceOver && MConstants::isTimeStart) return;
    // Alone in a running match: the announcement stays for two seconds before the results.
    if (MConstants::isTimeStart) {
        if (auto* announcer = AnnouncerModal::s_Instance()) announcer->Show("", "Every one left the room");
        Invoke(&DemoGameManagers::EndOfGame, 2);
        return;
    }
    // Alone before the start: there is nobody left to wait for, so bots fill the field at once.
    fillWithBotsAndStart();
}

// The scene change is left to OnDisconnected, which loads the menu.
void DemoGameManagers::OnLeftRoom() { room().Disconnect(); }

void DemoGameManagers::OnDisconnected(rooms::DisconnectCause cause) {
    // A broken connection ends the match for this player only; the menu says why. What was
    // already granted is saved, and the others play on.
    if (cause != rooms::DisconnectCause::ClientDisconnect) MultiLobbyPanel::pendingMessage = kConnectionLostMessage;
    // Every cause leads back to the menu. The message is stored beforehand in a static field, so
    // it survives the scene change.
    Leave();
}
