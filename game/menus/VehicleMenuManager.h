#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class MainMenuManager;
struct PlayerCar;
struct PlayerDataSerializeable;

// The garage: the trucks one at a time, their four stats as bars, unlocking a locked truck with
// gold and upgrading an open one with cash. Browsing changes the selected truck in the save
// record (the next match spawns it) and sends the truck being left driving off towards `target`
// before the next one is shown. Whether a confirmation or a shortfall popup opens is the main
// menu's decision; the confirmations call Unlock and upgrade.
class VehicleMenuManager : public engine::Component {
public:
    // One display truck per garage truck, in the save record's order.
    std::vector<engine::Ref<engine::GameObject>> GarageCars;
    engine::Ref<MainMenuManager> menuManger;
    engine::Ref<engine::GameObject> target;   // where the truck being left drives off to
    engine::Ref<engine::GameObject> carLock;  // shown over a locked truck
    float speed = 16;                         // of the drive-off, units per second
    // Exactly one of the three is shown.
    engine::Ref<engine::GameObject> BuyButton, UpgradeButton, FullyUpgradedButton;
    engine::Ref<engine::Text> BuyPrice, UpgradePrice;
    // Image 1 of each bar shows the stat, the others the stat after one more upgrade.
    std::vector<engine::Ref<engine::Image>> SpeedBars, AccBars, CtrlBars, N2oBars;
    bool move = false;  // a drive-off is running
    std::int32_t currentCar = 1, previousCar = 1;  // 1-based
    std::int32_t maxCars = 5;
    static constexpr std::int32_t minCars = 1;
    PlayerDataSerializeable* playerData = nullptr;
    // The stat that fills a bar completely.
    static inline float MAX_SPEED = 220, MAX_ACC = 50, MAX_CTRL = 100, MAX_N2O = 100;
    bool isMoveAble = true;  // browsing is allowed; not for 1.5 s after each step
    engine::Ref<engine::GameObject> rateUsMenu;
    bool isReset = false;  // the last drive-off has ended

    // The shown truck's name and its place in the line-up ("HAULER  1 / 5").
    engine::Ref<engine::Text> carName;

    // Where every display truck stands while it is shown.
    static constexpr engine::Vector3 kParkingPosition{-24.36f, 1.51f, 13.45f};
    static constexpr float kBrowseLockSeconds = 1.5f;
    static constexpr float kArrivedDistance = 2;  // a drive-off ends this close to the target

    void loadNextCar();
    void loadPreviousCar();
    void Unlock();
    void upgrade();
    void ShowRewardedAdd();
    void makeMoveAble();
    void showRateUs();
    void refreshContent();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void browse(int step);
    PlayerCar* selectedCar() const;
    engine::GameObject* carObject(int number) const;
    void show(int number);
    void park(engine::GameObject& truck);
    void driveTowards(engine::GameObject& truck, const engine::Vector3& goal);
    void endDriveOff();
    void afterPurchase();
    void fillBars(const std::vector<engine::Ref<engine::Image>>& bars, float stat, float max);
};
