#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class MultiLobbyPanel;
class ModeInfoController;

// The mode menu: six modes by number (1 multiplayer race, 2 single race, 3 last man standing,
// 4 time trial, 5 demolition, 6 levels). A choice sets the game-wide mode flags and the save
// record's mode, then goes on to the arena menu, the level ladder or the online lobby. Last man
// standing and time trial open at a rank; the online modes need a connection. While the
// player holds at most one nitro charge and a video is ready, a choice first offers nitro for
// a video; leaving that offer goes on with the choice. Opening the menu shows an interstitial
// owed by the last online results, the rank locks, and the name panel on the first visit of a
// player still called "Player".
class ModeSelectionMenu : public engine::Component {
public:
    engine::Ref<MultiLobbyPanel> multiLobbyPanel;
    engine::Ref<ModeInfoController> infoController;
    std::int32_t RankToUnlockLastStandingMode = 3;
    std::int32_t RankToUnlockLastTimeTrial = 2;
    engine::Ref<engine::GameObject> lastManLockedUI;
    engine::Ref<engine::GameObject> timeTrialLockedUI;
    engine::Ref<engine::Text> lastManRankText;
    engine::Ref<engine::Text> timeTrialTimeTrialText;
    bool isNitrosMessageShown = false;
    std::int32_t selectedIds = 0;

    static constexpr float kAdvertDelay = 0.5f;  // the "advert" notice shows this long first

    void OnEnable() override;
    // Leaving the menu closes the name panel it opened: it belongs to the mode menu's visit.
    void OnDisable() override;

    void SelectMode(int id);
    // The nitro offer's way out: goes on with the mode that was waiting behind it.
    void CallBackId();
    // The menu interstitial, then the notice before it closes.
    void showAd();

    // The analytics name of mode `id` ("SingleRace"), or nullptr outside 1-6.
    static const char* ModeName(int id);

private:
    bool offerNitros(int id);
    // A rank check that failed opens the rank popup; a connection check the no-internet one.
    bool rankAtLeast(int needed);
    bool connected();
    void clearRaceFlags();
    void toLobby();
    void showLock(engine::GameObject* overlay, engine::Text* label, int needed, int rank);
    void showMenuOf(int id);
};
