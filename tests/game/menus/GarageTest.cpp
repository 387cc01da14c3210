// The garage: browsing with its lock and wrap-around, the drive-off, the bars, unlocking and
// upgrading through the main menu's popups (and the shortfall popups when a balance is short),
// the rating prompt and the video for gold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/core/MConstants.h"
#include "game/menus/CarUnlockPopupMenu.h"
#include "game/menus/OutOfCashMenu.h"
#include "game/menus/OutOfGoldMenu.h"
#include "game/menus/VehicleMenuManager.h"
#include "game/presentation/DisplayTruckAnimator.h"
#include "game/progress/PlayerEnvironmentDefaultData.h"
#include "game/services/AdsManager.h"

using namespace menu_test;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using S = SubMenuNames;

namespace {

// kTrucks fills these members by position, so their order has to match the order of the numbers in
// each row. The unlock price is paid in gold, the upgrade price in cash.
struct Truck {
    int unlockPrice, upgradePrice;
    float speed, acceleration, control, n2o;
    bool locked;
};
// Truck 1 is open; truck 2 has the stats whose bars are easy to read.
const Truck kTrucks[] = {{0, 1500, 100, 20, 50, 40, false},
                         {4000, 2500, 110, 25, 60, 80, true},
                         {9000, 4000, 138, 21, 60, 55, true},
                         {16000, 6500, 148, 26, 56, 65, true},
                         {28000, 9000, 160, 30, 64, 80, true}};
// Chosen against the 2000 gold of the save: arena 2 is 500 short, a figure the gold shortfall test
// reads back.
constexpr int kArenaTwoPrice = 2500;

// A new save of 2000 gold and 10000 cash with the five trucks and two arenas (the second
// locked), in place of the menu tests' smaller one.
void RegisterFiveTruckSave() {
    // The builder captures nothing and reads only constants of this file, so it can run long after
    // this function has returned. It has to be registered under kSaveTemplate before the menu is
    // created.
    engine::Prefabs::Register(kSaveTemplate, [](GameObject& root) {
        GameObject* defaults = root.scene().CreateGameObject("Defaults", &root.transform());
        auto* data = defaults->AddComponent<PlayerData>();
        data->PlayerGold = 2000;
        data->PlayerCash = 10000;
        for (size_t i = 0; i < std::size(kTrucks); ++i) {
            const Truck& t = kTrucks[i];
            auto* car = root.scene().CreateGameObject("Truck", &defaults->transform())->AddComponent<DataContainerCar>();
            // IDs count from 1 while the list counts from 0: CarsList[0] is truck 1.
            // CurrentSelectedVehicle and Car() use the number from 1.
            car->ID = static_cast<int>(i) + 1;
            car->UnlockPrice = t.unlockPrice;
            car->UpgradePrice = t.upgradePrice;
            car->Speed = t.speed;
            car->Acceleration = t.acceleration;
            car->Control = t.control;
            car->N2O = t.n2o;
            car->isLocked = t.locked;
            data->CarsList.emplace_back(car);
        }
        for (int i = 0; i < 2; ++i) {
            auto* arena = root.scene().CreateGameObject("Arena", &defaults->transform())->AddComponent<PlayerEnvironmentDefaultData>();
            arena->ID = i + 1;
            arena->UnlockPrice = i == 0 ? 0 : kArenaTwoPrice;
            arena->isLocked = i != 0;
            data->envioronmentList.emplace_back(arena);
        }
        // The controller sits on the root and points at the filled child object, from which a new
        // save takes its balances, trucks and arenas.
        root.AddComponent<PlayerDataController>()->defaultPlayerDataObject = Ref<GameObject>(defaults);
    });
}

// Each test starts with the menu built and one frame run, but with the garage not yet entered;
// Open() does that. The tests then press the garage's or the main menu's methods directly and
// compare three places: the live record, what the screen shows and the save file.
class Garage : public MenuTest {
protected:
    Garage() {
        // The order matters: the five-truck save replaces the smaller one only if it is registered
        // before CreateMenu().
        RegisterFiveTruckSave();
        menu = CreateMenu();
        // The garage and the popups are attached and wired inside one construction bracket, and
        // the first frame runs after it, so that frame finds no half-wired part.
        scene().BeginConstruction();
        // Index 1 of menusList is the garage screen.
        buildGarage(*menu->menusList[1]);
        buildPopups();
        scene().EndConstruction();
        Step();
    }

    // The garage screen's parts on the menu's garage object, the display trucks (plain
    // objects on the parking place, switched off) and the drive-off point 20 units ahead.
    void buildGarage(GameObject& screen) {
        garage = screen.AddComponent<VehicleMenuManager>();
        garage->menuManger = Ref<MainMenuManager>(menu);
        auto object = [&](const char* name) { return Ref<GameObject>(Create(name, &screen.transform())); };
        auto text = [&](const char* name) { return Ref<engine::Text>(Create(name, &screen.transform())->AddComponent<engine::Text>()); };
        garage->BuyButton = object("Buy");
        garage->UpgradeButton = object("Upgrade");
        garage->FullyUpgradedButton = object("FullyUpgraded");
        garage->carLock = object("Lock");
        garage->BuyPrice = text("BuyPrice");
        garage->UpgradePrice = text("UpgradePrice");
        garage->carName = text("CarName");
        // Two images for each stat, and their order counts: index 0 is filled to the value after
        // one more upgrade, index 1 to the present value.
        for (auto* bars : {&garage->SpeedBars, &garage->AccBars, &garage->CtrlBars, &garage->N2oBars})
            for (int i = 0; i < 2; ++i) bars->emplace_back(Create("Bar", &screen.transform())->AddComponent<engine::Image>());
        // The trucks are added in the order of kTrucks, so GarageCars[i] and CarsList[i] are the
        // same truck.
        for (int i = 1; i <= 5; ++i) {
            GameObject* truck = Create("Truck" + std::to_string(i));
            // All five share one place, which works because only one truck is shown at a time.
            truck->transform().setPosition(VehicleMenuManager::kParkingPosition);
            truck->AddComponent<DisplayTruckAnimator>();
            truck->SetActive(false);
            garage->GarageCars.emplace_back(truck);
        }
        GameObject* target = Create("Target");
        target->transform().setPosition(VehicleMenuManager::kParkingPosition + Vector3{20, 0, 0});
        garage->target = Ref<GameObject>(target);
        // At 16 units a second the drive-off takes about 1.1 s, less than the 1.5 s browsing lock.
        // At this speed a second press can't meet a drive-off that is still running.
        garage->speed = 16;
        rateUs = Create("RateUs");
        // It starts hidden, so finding it active later means that the rating was offered.
        rateUs->SetActive(false);
        garage->rateUsMenu = Ref<GameObject>(rateUs);
    }

    // The price and shortfall popups with their figures.
    void buildPopups() {
        // Makes the figures as children of the popup and returns them in creation order. Figure()
        // finds them by the same index.
        auto texts = [&](GameObject& popup, int count) {
            std::vector<Ref<engine::Text>> out;
            for (int i = 0; i < count; ++i) out.emplace_back(Create("Figure", &popup.transform())->AddComponent<engine::Text>());
            return out;
        };
        // One component class serves both price popups; isUpgrade decides whether it shows the
        // upgrade price or the unlock price.
        for (S s : {S::CAR_UNLOCK_POPUP, S::CAR_UPGRADE_POPUP}) {
            GameObject& popup = *menu->subMenusList[static_cast<size_t>(s)];
            auto* confirm = popup.AddComponent<CarUnlockPopupMenu>();
            confirm->isUpgrade = s == S::CAR_UPGRADE_POPUP;
            confirm->requiredCoins = texts(popup, 1)[0];
        }
        // The names run crosswise here: the OUT_OF_CASH popup carries OutOfCashMenu and shows
        // gold, while OUT_OF_CASH_UPGRADE carries OutOfGoldMenu and shows cash. In both, figure 0
        // is the balance and figure 1 the amount missing.
        GameObject& gold = *menu->subMenusList[static_cast<size_t>(S::OUT_OF_CASH)];
        auto* shortOfGold = gold.AddComponent<OutOfCashMenu>();
        auto g = texts(gold, 2);
        shortOfGold->totalCoins = g[0];
        shortOfGold->requiredCoins = g[1];
        GameObject& cash = *menu->subMenusList[static_cast<size_t>(S::OUT_OF_CASH_UPGRADE)];
        auto* shortOfCash = cash.AddComponent<OutOfGoldMenu>();
        auto c = texts(cash, 2);
        shortOfCash->totalCoins = c[0];
        shortOfCash->requiredCoins = c[1];
    }

    // Goes through the main menu's own button, so the garage is entered with the stack and the
    // truck selection handled as in play; the frame after it lets the screen settle.
    void Open() {
        menu->StartMenuDrive();
        Step();
    }
    // The drive-off runs to its end.
    void DriveOff() {
        // The bound keeps a drive-off that never ends from hanging the test. The slowest one here,
        // 18 units at 4 a second, needs 4.5 s and fits well within 600 frames. A failed ASSERT
        // leaves only this helper, not the calling test.
        for (int i = 0; i < 600 && garage->move; ++i) Step();
        ASSERT_FALSE(garage->move);
    }
    // Returns truck numbers from 1, not indices. Comparing the whole list also catches two trucks
    // standing on the parking place at once.
    std::vector<int> ShownTrucks() const {
        std::vector<int> shown;
        for (size_t i = 0; i < garage->GarageCars.size(); ++i)
            if (garage->GarageCars[i]->activeSelf()) shown.push_back(static_cast<int>(i) + 1);
        return shown;
    }
    // A reference that was never set counts as not shown.
    static bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    // The index isn't checked: the price popups have only figure 0, the shortfall popups 0 and 1.
    std::string Figure(S popup, int index) const {
        auto texts = menu->subMenusList[static_cast<size_t>(popup)]->GetComponentsInChildren<engine::Text>(true);
        return texts[static_cast<size_t>(index)]->text;
    }
    // Takes the number from 1 to 5 and returns a reference into the live record, so each call sees
    // the latest upgrade or unlock.
    const PlayerCar& Car(int number) { return Record().CarsList[static_cast<size_t>(number - 1)]; }

    MainMenuManager* menu = nullptr;
    VehicleMenuManager* garage = nullptr;
    GameObject* rateUs = nullptr;
};

TEST_F(Garage, BrowsingWrapsBothWaysAndIgnoresAPressWithinItsLock) {
    Open();
    EXPECT_EQ(ShownTrucks(), std::vector<int>{1});
    EXPECT_EQ(garage->maxCars, 5);
    garage->loadPreviousCar();  // 1 -> 5
    EXPECT_EQ(garage->currentCar, 5);
    EXPECT_EQ(garage->previousCar, 1);
    // The record follows the press at once, without waiting for the drive-off.
    EXPECT_EQ(Record().CurrentSelectedVehicle, 5);
    EXPECT_FALSE(garage->isMoveAble);
    // Were this press accepted, the garage would wrap from 5 back to 1; staying on 5 shows that it
    // was dropped.
    garage->loadNextCar();  // at once: nothing
    EXPECT_EQ(garage->currentCar, 5);
    StepGameSeconds(1.4);
    garage->loadNextCar();  // still within the 1.5 s
    EXPECT_EQ(garage->currentCar, 5);
    // 1.4 s and 0.15 s make 1.55 s, just past the lock, so the two waits enclose its end from both
    // sides.
    StepGameSeconds(0.15);
    ASSERT_TRUE(garage->isMoveAble);
    garage->loadNextCar();  // 5 -> 1
    EXPECT_EQ(garage->currentCar, 1);
    EXPECT_EQ(Record().CurrentSelectedVehicle, 1);
    auto saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->CurrentSelectedVehicle, 1) << "browsing alone saves nothing";
}

TEST_F(Garage, TheTruckBeingLeftDrivesToTheTargetThenParksAndTheNextComesOut) {
    Open();
    GameObject* first = garage->GarageCars[0].get();
    GameObject* second = garage->GarageCars[1].get();
    garage->loadNextCar();
    EXPECT_TRUE(garage->move);
    EXPECT_FALSE(garage->isReset);
    // Taken after the press and before any frame, so the difference below is the movement of
    // exactly one frame.
    const Vector3 start = first->transform().position();
    Step();
    // straight at the target, speed x frame time a frame
    const Vector3 moved = first->transform().position() - start;
    EXPECT_NEAR(moved.x, garage->speed * engine::Time::deltaTime(), 1e-3);
    EXPECT_NEAR(moved.z, 0, 1e-5);
    EXPECT_EQ(ShownTrucks(), std::vector<int>{1}) << "the next one waits for the drive-off";
    // The clock starts one frame into the drive-off; the tolerance of 0.05 s covers that frame and
    // the rounding up to a whole frame at the end.
    const double began = engine::Time::timeAsDouble();
    DriveOff();
    // 18 of the 20 units at 16 a second: it ends 2 units short of the target
    EXPECT_NEAR(engine::Time::timeAsDouble() - began, 18.0 / 16.0, 0.05);
    EXPECT_TRUE(garage->isReset);
    EXPECT_EQ(first->transform().position(), VehicleMenuManager::kParkingPosition);
    EXPECT_EQ(ShownTrucks(), std::vector<int>{2});
    EXPECT_TRUE(second->GetComponent<DisplayTruckAnimator>()->enabled()) << "its animation plays";

    // A press while a slow drive-off still runs changes only the truck that comes out.
    garage->speed = 4;
    StepGameSeconds(1.6);
    garage->loadNextCar();  // 2 -> 3; truck 2 drives off
    StepGameSeconds(1.6);
    garage->loadNextCar();  // 3 -> 4 while truck 2 is still on its way
    // Truck 2 stays the one being left, because truck 3 was chosen but never came out. When the
    // drive ends, the current choice, 4, is shown and 3 is skipped.
    EXPECT_EQ(garage->previousCar, 2);
    EXPECT_EQ(ShownTrucks(), std::vector<int>{2});
    DriveOff();
    EXPECT_EQ(ShownTrucks(), std::vector<int>{4});
    EXPECT_EQ(second->transform().position(), VehicleMenuManager::kParkingPosition);
}

TEST_F(Garage, LeavingTheGarageParksAndHidesItsTrucksEvenDuringADriveOff) {
    Open();
    garage->loadNextCar();
    // Ten frames are far fewer than the 1.1 s or so the drive needs, so the garage is left with
    // truck 1 still between the parking place and the target.
    Step(10);
    menu->BackToStartMenu();
    Step();
    // Neither the truck that was leaving nor the one waiting to come out may stay visible.
    EXPECT_TRUE(ShownTrucks().empty());
    EXPECT_FALSE(garage->move);
    for (auto& truck : garage->GarageCars) EXPECT_EQ(truck->transform().position(), VehicleMenuManager::kParkingPosition);
    menu->StartMenuDrive();  // truck 2 is locked: the garage opens on truck 1
    Step();
    EXPECT_EQ(ShownTrucks(), std::vector<int>{1});
}

TEST_F(Garage, BarsShowTheStatAndTheStatAfterOneMoreUpgrade) {
    Open();
    StepGameSeconds(1.6);
    garage->loadNextCar();  // truck 2: speed 110, acceleration 25, control 60, nitro 80
    // Points at the garage's own image list, so the loop reads the fill amounts as they stand
    // after the press.
    struct Bar {
        const std::vector<Ref<engine::Image>>* images;
        float now, next;
    };
    // The fill is the stat over its full scale: 110 of 220, 25 of 50, 60 of 100 and 80 of 100. One
    // upgrade adds a tenth of the stat, so speed goes to 121 of 220, which is 0.55.
    for (const Bar& b : {Bar{&garage->SpeedBars, 0.5f, 0.55f}, Bar{&garage->AccBars, 0.5f, 0.55f},
                         Bar{&garage->CtrlBars, 0.6f, 0.66f}, Bar{&garage->N2oBars, 0.8f, 0.88f}}) {
        EXPECT_FLOAT_EQ((*b.images)[1]->fillAmount(), b.now);
        EXPECT_FLOAT_EQ((*b.images)[0]->fillAmount(), b.next);
    }
    // a locked truck: its price, the lock and the buy button only
    EXPECT_TRUE(Shown(garage->BuyButton));
    EXPECT_TRUE(Shown(garage->carLock));
    EXPECT_FALSE(Shown(garage->UpgradeButton));
    EXPECT_FALSE(Shown(garage->FullyUpgradedButton));
    EXPECT_EQ(garage->BuyPrice->text, "4000");
    EXPECT_EQ(garage->UpgradePrice->text, "2500");
    EXPECT_EQ(garage->carName->text, "TRUCK2  2 / 5");
}

TEST_F(Garage, EnteringWithALockedOrUnknownTruckSelectedShowsTheFirst) {
    // 3 exists but is locked, 9 lies past the five trucks and 0 below the first.
    for (int selected : {3, 9, 0}) {
        Record().CurrentSelectedVehicle = selected;
        // Writes the unusable number to the file first, so that the file and the corrected record
        // can be told apart afterwards.
        PlayerDataController::Instance->Save();
        Open();
        EXPECT_EQ(garage->currentCar, 1) << selected;
        EXPECT_EQ(Record().CurrentSelectedVehicle, 1) << selected;
        EXPECT_EQ(ShownTrucks(), std::vector<int>{1}) << selected;
        EXPECT_EQ(Saved()->CurrentSelectedVehicle, selected) << "not saved";
        menu->BackToStartMenu();
        Step();
    }
}

TEST_F(Garage, FiveUpgradesRaiseEveryStatByATenthAndThenOnlyTheFullyUpgradedButtonShows) {
    Open();
    // Each step multiplies the value reached so far and not the first one: 100, 110, 121 and so on
    // to 100 x 1.1^5 = 161.051.
    const float speeds[] = {110, 121, 133.1f, 146.41f, 161.051f};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Shown(garage->UpgradeButton));
        menu->openCarUpGradePopup();  // 10000 cash is enough for five at 1500
        ASSERT_EQ(menu->currentSubMenu, S::CAR_UPGRADE_POPUP);
        EXPECT_EQ(Figure(S::CAR_UPGRADE_POPUP, 0), "1500");
        // Opening the popup only shows the price; this call takes the cash and raises the stats,
        // and the popup is closed separately.
        garage->upgrade();  // its confirmation
        menu->CloseSubMenu();
        EXPECT_NEAR(Car(1).Speed, speeds[i], 1e-3);
        EXPECT_EQ(Car(1).UpgradeLevel, i + 1);
        EXPECT_EQ(Car(1).isFullyUpgraded, i == 4);
    }
    // 1.61051 is 1.1^5, the same five steps for the other three stats.
    EXPECT_NEAR(Car(1).Acceleration, 20 * 1.61051f, 1e-3);
    EXPECT_NEAR(Car(1).Control, 50 * 1.61051f, 1e-3);
    EXPECT_NEAR(Car(1).N2O, 40 * 1.61051f, 1e-3);
    EXPECT_EQ(Car(1).UpgradePrice, 1500) << "the price stays";
    EXPECT_EQ(Record().PlayerCash, 10000 - 5 * 1500);
    EXPECT_EQ(menu->PlayerCashText->text, "2500");
    EXPECT_FALSE(Shown(garage->UpgradeButton));
    EXPECT_FALSE(Shown(garage->BuyButton));
    EXPECT_TRUE(Shown(garage->FullyUpgradedButton));
    auto saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->CarsList[0], Car(1)) << "every upgrade reached the file";
    EXPECT_EQ(saved->PlayerCash, 2500);
}

TEST_F(Garage, UnlockingPaysGoldAndSavesAndAShortBalanceOpensTheShortfallInstead) {
    Open();
    StepGameSeconds(1.6);
    garage->loadNextCar();  // truck 2 costs 4000 gold; the save holds 2000
    menu->openCarUnlockPopup();
    EXPECT_EQ(menu->currentSubMenu, S::OUT_OF_CASH) << "not the confirmation";
    EXPECT_EQ(Figure(S::OUT_OF_CASH, 0), "2000");
    EXPECT_EQ(Figure(S::OUT_OF_CASH, 1), "2000") << "gold still missing";
    menu->CloseSubMenu();
    EXPECT_EQ(Record().PlayerGold, 2000);

    // Set only in the live record. The save made by Unlock() carries it into the file, as 5000 -
    // 4000 = 1000.
    Record().PlayerGold = 5000;
    menu->openCarUnlockPopup();
    ASSERT_EQ(menu->currentSubMenu, S::CAR_UNLOCK_POPUP);
    EXPECT_EQ(Figure(S::CAR_UNLOCK_POPUP, 0), "4000");
    garage->Unlock();
    menu->CloseSubMenu();
    EXPECT_EQ(Record().PlayerGold, 1000);
    EXPECT_FALSE(Car(2).isLocked);
    EXPECT_EQ(menu->PlayerGoldText->text, "1000");
    EXPECT_TRUE(Shown(garage->UpgradeButton));
    EXPECT_FALSE(Shown(garage->carLock));
    auto saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->PlayerGold, 1000);
    EXPECT_FALSE(saved->CarsList[1].isLocked);
    EXPECT_EQ(saved->CurrentSelectedVehicle, 2) << "the selection reaches the file with the save";

    // its upgrade costs 2500 cash: with 1000 the shortfall popup shows the cash missing
    Record().PlayerCash = 1000;
    menu->openCarUpGradePopup();
    EXPECT_EQ(menu->currentSubMenu, S::OUT_OF_CASH_UPGRADE);
    EXPECT_EQ(Figure(S::OUT_OF_CASH_UPGRADE, 0), "1000");
    EXPECT_EQ(Figure(S::OUT_OF_CASH_UPGRADE, 1), "1500");
    // Asking for an upgrade that can't be paid leaves the truck as it was.
    EXPECT_EQ(Car(2).UpgradeLevel, 0);
}

TEST_F(Garage, TheGoldShortfallShowsWhatItIsAbout) {
    Open();
    // the arena menu is short for arena 2 (2500): it clears the truck flag
    Record().CurrentEnvironment = 2;
    // The flag is static and outlives a popup, so whoever opens the shortfall has to set it first.
    // Cleared, it selects the arena's price: 2500 - 2000 = 500.
    OutOfCashMenu::isCarBuy = false;
    menu->showSubMenu(S::OUT_OF_CASH);
    EXPECT_EQ(Figure(S::OUT_OF_CASH, 1), "500");
    menu->CloseSubMenu();
    // then a truck: the main menu sets the flag again, so the truck's price shows
    StepGameSeconds(1.6);
    garage->loadNextCar();
    menu->openCarUnlockPopup();
    EXPECT_EQ(menu->currentSubMenu, S::OUT_OF_CASH);
    EXPECT_EQ(Figure(S::OUT_OF_CASH, 1), "2000");
    menu->CloseSubMenu();
    // the store's exchange one gold short, once
    OutOfCashMenu::exchangeGoldPrice = [] { return 2001; };
    // This flag goes before the truck's price: the figure is 2001 - 2000 = 1 and not the truck's
    // 2000. Showing the popup uses the flag up, so the next shortfall isn't taken for an exchange.
    OutOfCashMenu::isStoreBuy = true;
    menu->showSubMenu(S::OUT_OF_CASH);
    EXPECT_EQ(Figure(S::OUT_OF_CASH, 0), "2000");
    EXPECT_EQ(Figure(S::OUT_OF_CASH, 1), "1");
    EXPECT_FALSE(OutOfCashMenu::isStoreBuy);
}

TEST_F(Garage, AWinOnEveryThirdMatchOffersTheRatingASecondAfterTheGarageOpens) {
    struct Case {
        bool won;
        int matches;
        bool offered;
    };
    // 3 and 0 are both multiples of three, so a win at a count of 0 gets the offer too. 4 fails on
    // the count, and 6 fails only for want of a win.
    for (const Case& c : {Case{true, 3, true}, Case{true, 0, true}, Case{true, 4, false}, Case{false, 6, false}}) {
        SCOPED_TRACE(c.matches);
        MConstants::isPlayerWin = c.won;
        Record().multiplayerLevel = c.matches;
        Open();
        // 0.9 s and then 0.2 s more put the two checks on either side of the one-second delay.
        StepGameSeconds(0.9);
        EXPECT_FALSE(rateUs->activeSelf());
        StepGameSeconds(0.2);
        EXPECT_EQ(rateUs->activeSelf(), c.offered);
        // Without an offer the win stays set: after match 4 the flag is still true.
        EXPECT_EQ(MConstants::isPlayerWin, c.won && !c.offered) << "the offer uses the win up";
        // Hidden by hand so that the next case starts without the offer of this one.
        rateUs->SetActive(false);
        menu->BackToStartMenu();
        Step();
    }
}

TEST_F(Garage, AVideoForGoldClearsTheOtherPurposesAndWithoutAnAdvertManagerSaysThereIsNone) {
    Open();
    AdsManager::isAddNitros = true;  // left by an earlier nitro video
    AdsManager::isUnLockLevel = true;
    // Both flags are static and have to be cleared before an advert is looked for, since they are
    // false here although no video could be shown.
    garage->ShowRewardedAdd();
    EXPECT_FALSE(AdsManager::isAddNitros) << "the reward popup pays gold";
    EXPECT_FALSE(AdsManager::isUnLockLevel);
    EXPECT_TRUE(menu->isSubMenuVisible);
    EXPECT_EQ(menu->currentSubMenu, S::NO_VIDEO_POPUP);
}

}  // namespace
