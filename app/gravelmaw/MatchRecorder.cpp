#include "app/gravelmaw/MatchRecorder.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/combat/PlayerManager.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/match/DemoGameManagers.h"
#include "game/match/ReadyToGO.h"
#include "game/pickups/PickupBase.h"
#include "game/race/PlayerPositionController.h"
#include "kits/vehicle/CarController.h"

namespace {
// "Trucks/Hauler", "Bots/Scrapper": the template's own name.
std::string TemplateName(const std::string& objectName) {
    auto slash = objectName.rfind('/');
    return slash == std::string::npos ? objectName : objectName.substr(slash + 1);
}
}  // namespace

void MatchRecorder::OnEnable() {
    PlayerManager::onTruckHit.Subscribe(
        [this](engine::GameObject& attacker, engine::GameObject& victim, float damage) { onHit(attacker, victim, damage); },
        this);
    PickupBase::onTaken.Subscribe([this](PlayerManager& taker, const std::string&) { onPickup(taker); }, this);
}

void MatchRecorder::OnDisable() {
    PlayerManager::onTruckHit.UnsubscribeOwner(this);
    PickupBase::onTaken.UnsubscribeOwner(this);
    fill();  // the scene is going: what the record says now is final
}

void MatchRecorder::Update() {
    const double now = engine::Time::timeAsDouble();
    findTrucks();
    watchStart(now);
    for (auto& [id, t] : trucks_) watch(t, now, engine::Time::deltaTime());
    noteTheClose(now);
    if (static_cast<int>(now) != static_cast<int>(now - engine::Time::deltaTime())) fill();  // once a second
}

MatchRecorder::Truck* MatchRecorder::truckOf(const engine::GameObject& object) {
    auto it = trucks_.find(const_cast<engine::GameObject&>(object).transform().root().gameObject().instanceId());
    return it == trucks_.end() ? nullptr : &it->second;
}

// Every ranked truck, as it joins the match manager's list; names may come after the truck.
void MatchRecorder::findTrucks() {
    DemoGameManagers* manager = DemoGameManagers::Instance.get();
    if (!manager) return;
    for (const auto& ref : manager->aiPlayersLis) {
        PlayerPositionController* progress = ref.get();
        if (!progress) continue;
        engine::GameObject& object = progress->gameObject();
        Truck& t = trucks_[object.instanceId()];
        if (!t.object) {
            t.object = engine::Ref<engine::GameObject>(&object);
            t.raceProgress = engine::Ref<PlayerPositionController>(progress);
            t.combat = engine::Ref<PlayerManager>(object.GetComponent<PlayerManager>());
            t.car = engine::Ref<vehicle::CarController>(object.GetComponent<vehicle::CarController>());
            t.record.truck = TemplateName(object.name);
            t.record.player = progress->isLocalPlayer;
        }
        if (raceStart_ < 0) t.record.name = t.record.player ? "You" : progress->PlayerName;
    }
}

// The race starts when the ready countdown lets the trucks go; it ends with the first finisher
// (the race-over flag), the demolition clock, or the last elimination.
void MatchRecorder::watchStart(double now) {
    ReadyToGO* ready = ReadyToGO::Instance.get();
    if (raceStart_ < 0 && MConstants::isTimeStart && ready && ready->count >= 4) raceStart_ = now;
    bool over = MConstants::isRaceOver || MConstants::isTimeOver;
    if (raceStart_ >= 0 && raceEnd_ < 0 && over && !wasRaceOver_) raceEnd_ = now;
    wasRaceOver_ = over;
}

void MatchRecorder::watch(Truck& t, double now, double dt) {
    engine::GameObject* object = t.object.get();
    if (!object) return;
    PlayerPositionController* progress = t.raceProgress.get();
    PlayerManager* combat = t.combat.get();
    vehicle::CarController* car = t.car.get();
    if (progress) {
        t.progress = progress->TotalDistanecPoints;
        if (t.finishedAt < 0 && raceStart_ >= 0 && progress->playerPoisition != 7) t.finishedAt = now;
    }
    if (MultiPlayerGame::isLastManStandingMode && t.eliminatedAt < 0 && raceStart_ >= 0 && !object->activeInHierarchy())
        t.eliminatedAt = now;
    const bool dead = combat && combat->isDead;
    if (dead && !t.wasDead) {
        ++t.record.deaths;
        if (now - t.lastHitAt <= kKillWindow)
            if (auto it = trucks_.find(t.lastHitter); it != trucks_.end() && &it->second != &t) ++it->second.record.kills;
    }
    t.wasDead = dead;
    const bool racing = raceStart_ >= 0 && raceEnd_ < 0 && t.finishedAt < 0 && t.eliminatedAt < 0;
    if (racing && !dead && car && object->activeInHierarchy() && car->speed() < kStuckKmh)
        t.slowFor += dt;
    else
        closeSlowSpell(t);
}

// When the winner's finish closes a race, how far behind every truck still racing is: the
// results come a few seconds later, so a truck further back never crosses the line, and its
// gap to the winner is read from the distance it still has to go at its own pace.
void MatchRecorder::noteTheClose(double now) {
    if (closeNoted_ || raceEnd_ < 0 || raceStart_ < 0) return;
    closeNoted_ = true;
    if (MultiPlayerGame::isLastManStandingMode || MultiPlayerGame::isDemolition) return;
    const double raced = now - raceStart_;
    float leader = 0;
    for (const auto& [id, t] : trucks_) leader = std::max(leader, t.progress);
    for (auto& [id, t] : trucks_)
        if (t.finishedAt < 0 && t.progress > 0 && raced > 0) t.behind = (leader - t.progress) * raced / t.progress;
}

void MatchRecorder::closeSlowSpell(Truck& t) {
    if (t.slowFor > kStuckSeconds) t.record.stuck += t.slowFor;
    t.slowFor = 0;
}

void MatchRecorder::onHit(engine::GameObject& attacker, engine::GameObject& victim, float damage) {
    Truck* from = truckOf(attacker);
    Truck* to = truckOf(victim);
    if (!from || !to || from == to || to->wasDead) return;
    from->record.damage += damage;
    to->lastHitter = attacker.transform().root().gameObject().instanceId();
    to->lastHitAt = engine::Time::timeAsDouble();
}

void MatchRecorder::onPickup(PlayerManager& taker) {
    if (Truck* t = truckOf(taker.gameObject())) ++t->record.pickups;
}

// Races: the finishers in the order they crossed, then the others by how far they got. Last man
// standing: the survivors, then the later an elimination the better. Demolition: by score.
void MatchRecorder::rank(std::vector<const Truck*>& order) const {
    for (const auto& [id, t] : trucks_) order.push_back(&t);
    const bool lastMan = MultiPlayerGame::isLastManStandingMode, demolition = MultiPlayerGame::isDemolition;
    std::stable_sort(order.begin(), order.end(), [&](const Truck* a, const Truck* b) {
        if (demolition) return a->progress > b->progress;
        if (lastMan) {
            if ((a->eliminatedAt < 0) != (b->eliminatedAt < 0)) return a->eliminatedAt < 0;
            if (a->eliminatedAt >= 0) return a->eliminatedAt > b->eliminatedAt;
            return a->progress > b->progress;
        }
        if ((a->finishedAt >= 0) != (b->finishedAt >= 0)) return a->finishedAt >= 0;
        if (a->finishedAt >= 0) return a->finishedAt < b->finishedAt;
        return a->progress > b->progress;
    });
}

void MatchRecorder::fill() {
    if (!record) return;
    std::vector<const Truck*> order;
    rank(order);
    const double now = engine::Time::timeAsDouble();
    record->length = raceStart_ < 0 ? 0 : (raceEnd_ >= 0 ? raceEnd_ : now) - raceStart_;
    record->trucks.clear();
    const double winnerFinish = !order.empty() ? order.front()->finishedAt : -1;
    for (size_t i = 0; i < order.size(); ++i) {
        const Truck& t = *order[i];
        TruckRecord r = t.record;
        if (t.slowFor > kStuckSeconds) r.stuck += t.slowFor;  // a spell still going on
        r.place = static_cast<int>(i) + 1;
        r.finished = t.finishedAt >= 0;
        r.eliminated = t.eliminatedAt >= 0;
        if (raceStart_ >= 0 && (r.finished || r.eliminated)) r.time = (r.finished ? t.finishedAt : t.eliminatedAt) - raceStart_;
        if (r.finished && winnerFinish >= 0) r.gap = t.finishedAt - winnerFinish;
        if (!r.finished) r.behind = t.behind;
        record->trucks.push_back(r);
    }
    record->winner = order.empty() ? "" : order.front()->record.name;
    record->margin.reset();
    if (record->trucks.size() >= 2 && record->trucks[0].finished && record->trucks[1].finished)
        record->margin = *record->trucks[1].time - *record->trucks[0].time;
}
