#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MainMenuManager;
class MultiLobbyPanel;

// The arena menu of single races and time trials: a card per arena (1 "StadiumRaceTrack",
// 2 "GreenRaceTrack", 3 "Track01_Mobile", 4 "Race_Track_02-2"). An open arena starts at once
// through the lobby's offline start behind the loading popup; a locked one opens its unlock
// popup when the gold suffices, else the not-enough-gold popup. An arena whose scene is not in
// the game yet is a "coming soon" card and is never loaded: it opens the day its scene is.
class EnviornmentSelectionMenu : public engine::Component {
public:
    engine::Ref<MainMenuManager> menuManger;
    engine::Ref<MultiLobbyPanel> multiLobbyPanel;

    // The arena menu shows no banner (the level ladder's may still be up).
    void OnEnable() override;
    void SelectEnviornMent(int id);
    // The unlock popup's confirmation: pays, saves and starts the arena.
    void UnlockEnviornment();

    // The scene of arena `id`, "" outside 1-4.
    static std::string ArenaScene(int id);
    // Whether arena `id`'s scene is in the game (a number outside 1-4 has none).
    static bool IsBuilt(int id);

private:
    MainMenuManager* menu() const;
};
