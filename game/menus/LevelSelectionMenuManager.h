#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

struct PlayerDataSerializeable;
class MainMenuManager;
class MultiLobbyPanel;
class LevelUIController;

// The level ladder: a button per level. An unlocked level starts at once in the levels scene
// through the lobby's offline start; the level right after the last unlocked one opens the
// unlock popup, whose video (when it completes) unlocks it; higher levels do nothing.
class LevelSelectionMenuManager : public engine::Component {
public:
    PlayerDataSerializeable* playerData = nullptr;
    engine::Ref<MainMenuManager> menuManger;
    static inline engine::Ref<LevelSelectionMenuManager> Instance;
    engine::Ref<MultiLobbyPanel> multiLobbyPanel;
    std::vector<engine::Ref<LevelUIController>> levelsList;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void onLevelClick(LevelUIController& level);
    // The ladder's button of level `levelID` (the buttons' operation names its level).
    void onLevelClick(int levelID);
    // The unlock popup's video button.
    void UnlockLevelButtonClik();
    // The video's reward: the next level opens and is selected.
    void UnlockLevel();

private:
    MainMenuManager* menu() const;
};
