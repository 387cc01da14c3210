#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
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

    // The machine gun's charge: drained per frame while firing, refilled per frame otherwise
    // (empty after 20 frames of firing, full again after 200 idle ones).
    static constexpr float kGunDrainPerFrame = 0.05f;
    static constexpr float kGunRefillPerFrame = 0.005f;
    static constexpr float kSecondsBetweenBursts = 0.05f;
    // The gun keeps firing this long after its button is let go.
    static constexpr float kFiringAfterRelease = 3;

    // Registers as the scene's HUD, shows the nitro count, and offers the reset button in
    // level mode only.
    void Awake() override;
    // Drains or refills the machine-gun charge.
    void Update() override;

    // "x" + the nitro charges of the save record.
    void refreshContent();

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

    // The fire buttons. The missile comes from the combat controller the HUD controller holds.
    void ShootMissile();
    // Pressing the machine gun starts firing a burst every 0.05 s while it has charge; each
    // press starts one more such sequence.
    void OnDownShootBullets();
    // Letting go stops the firing 3 s later (a later press does not push that back).
    void OnUpShootBullets();
    void MakeBoolFalse();

private:
    engine::Task Shooting();
    float gunCharge() const;
};
