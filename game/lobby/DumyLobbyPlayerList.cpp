/*
 * Empties the lobby's row container and refills it from the chosen line-up, one row per timer
 * tick. DrawDummyPlayerList must run first: it resets index, which setData advances on every tick
 * before re-arming its own timer.
 */
#include "game/lobby/DumyLobbyPlayerList.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefabs.h"
#include "game/core/MultiPlayerGame.h"
#include "game/lobby/PlayerListEntry.h"

void DumyLobbyPlayerList::DrawDummyPlayerList() {
    MultiPlayerGame::isSinglePlayer = true;
    if (PlayerLIstObject) {
        engine::Transform& list = PlayerLIstObject->transform();
        // Counts down so that removing a child cannot shift the ones still to be visited.
        for (int i = list.childCount() - 1; i >= 0; --i) engine::Destroy(&list.GetChild(i)->gameObject());
    }
    index = 0;
    Invoke(&DumyLobbyPlayerList::setData, kRowInterval);
}

void DumyLobbyPlayerList::setData() {
    if (index >= MultiPlayerGame::NO_AI_CAR) return;
    const auto& lineup = MultiPlayerGame::TempNamesList;
    if (!lineup || index >= static_cast<int>(lineup->size())) return;  // no line-up chosen: no rows
    engine::GameObject* row = engine::Prefabs::Instantiate(
        rowTemplate, engine::Vector3::zero(), engine::Quaternion::identity(),
        PlayerLIstObject ? &PlayerLIstObject->transform() : nullptr);
    if (row) {
        row->transform().setLocalScale(engine::Vector3::one());
        if (auto* entry = row->GetComponent<PlayerListEntry>()) {
            const AIPlayerData& bot = (*lineup)[static_cast<size_t>(index)];
            entry->isDummy = true;
            // Bots have no actor number, so one is made from the position: 0, 2505, 5010.
            entry->Initialize(index * 2505, bot.aiName);
            entry->SetCountry(bot.aiCountry);
        }
    }
    // Advances even when no row was made, so the next tick moves on.
    ++index;
    Invoke(&DumyLobbyPlayerList::setData, kRowInterval);
}
