#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The local player's heads-up display in a match: lap and position texts, signs, counters,
// health bar, fire buttons, reset button, tutorial hint and the game-over switch.
class HudMenuManager : public engine::Component {
public:
    static inline engine::Ref<HudMenuManager> instance;

    engine::Ref<engine::GameObject> gameOverMenu;
    engine::Ref<engine::GameObject> wrongWay;
    engine::Ref<engine::GameObject> LapCompleteGo;
    std::vector<engine::Ref<engine::Text>> lapText;
    std::vector<engine::Ref<engine::Text>> PositionText;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::GameObject> racinUI;
    engine::Ref<engine::Text> nitrosCount;
    engine::Ref<engine::Text> missileCount;
    engine::Ref<engine::Image> PlayerHealth;
    engine::Ref<engine::GameObject> demolitionTimer;
    engine::Ref<engine::GameObject> resetCarButton;
    engine::Ref<engine::GameObject> TutorialText;
    bool startShoot = false;
    engine::Ref<engine::Image> bulletBtn;
    int PlayerPosition = 0;

    void Awake() override { instance = engine::Ref<HudMenuManager>(this); }

    // "LAP: " + the smaller of the two + "/" + total, on every lap text.
    void setLaps(int currentLap, int TotalLaps);
    // "POS: " + position + "/" + total, on every position text; remembers the position.
    void setPos(int currentPOs, int TotalPlayer);
    void WrongWay();
    void RightWay();
    void LapComplete();
    void LapCompleteRemove();
    void DisplayHealth(float Health, float maxHealth);
    void updateMissile(int newAmmo);
    void TurnOnTutorial();
    void TurnOffTutorial();
    void GameComplete();
    void GameOver();
};
