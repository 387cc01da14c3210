#include "game/menus/VehicleMenuManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/MConstants.h"
#include "game/menus/GarageRecord.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuServices.h"
#include "game/presentation/DisplayTruckAnimator.h"
#include "game/services/AdsManager.h"
#include "kits/vehicle/CarController.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kRatingDelaySeconds = 1;
constexpr int kRatingEveryMatches = 3;
constexpr std::int32_t kLastUpgradeLevel = 4;  // the fifth upgrade is the last

void setShown(const engine::Ref<GameObject>& o, bool shown) {
    if (GameObject* object = o.get()) object->SetActive(shown);
}

// One more upgrade: a tenth on top.
float raised(float stat) { return stat + stat * 10 / 100; }

std::string upperCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// --- the selection -----------------------------------------------------------------------------

PlayerCar* VehicleMenuManager::selectedCar() const {
    PlayerCar* car = GarageRecord::SelectedCar();
    if (!car && GarageRecord::Record())
        engine::Debug::LogError("no vehicle " + std::to_string(GarageRecord::Record()->CurrentSelectedVehicle) + " in the garage");
    return car;
}

GameObject* VehicleMenuManager::carObject(int number) const {
    auto i = static_cast<size_t>(number - 1);
    return number >= minCars && i < GarageCars.size() ? GarageCars[i].get() : nullptr;
}

// --- opening and leaving ---------------------------------------------------------------------------

void VehicleMenuManager::OnEnable() {
    isMoveAble = true;
    playerData = GarageRecord::Record();
    if (!playerData) {
        engine::Debug::LogError("the garage opened without a save record");
        return;
    }
    // Browsing stays within the trucks that are both shown and saved.
    maxCars = static_cast<std::int32_t>(std::min(GarageCars.size(), playerData->CarsList.size()));
    currentCar = playerData->CurrentSelectedVehicle;
    const bool known = currentCar >= minCars && currentCar <= maxCars;
    if (!known || playerData->CarsList[static_cast<size_t>(currentCar - 1)].isLocked) {
        currentCar = minCars;  // a locked truck cannot be driven: the first one is (not saved)
        playerData->CurrentSelectedVehicle = minCars;
    }
    previousCar = currentCar;
    for (int n = minCars; n <= static_cast<int>(GarageCars.size()); ++n)
        if (GameObject* truck = carObject(n); truck && n != currentCar && truck->activeSelf()) truck->SetActive(false);
    show(currentCar);
    refreshContent();
    if (MConstants::isPlayerWin && playerData->multiplayerLevel % kRatingEveryMatches == 0 && rateUsMenu) {
        MConstants::isPlayerWin = false;
        Invoke(&VehicleMenuManager::showRateUs, kRatingDelaySeconds);
    }
    MenuServices::RemoveBanner();
}

void VehicleMenuManager::OnDisable() {
    // A drive-off cut short ends at once, so that no truck is left half way out of the garage.
    if (move) {
        move = false;
        isReset = true;
        if (GameObject* leaving = carObject(previousCar); leaving && previousCar != currentCar) {
            park(*leaving);
            leaving->SetActive(false);
        }
    }
    if (GameObject* shown = carObject(currentCar)) {
        park(*shown);
        shown->SetActive(false);
    }
}

// Brings a truck out: switched on where it stands, with its animation.
void VehicleMenuManager::show(int number) {
    GameObject* truck = carObject(number);
    if (!truck) return;
    truck->SetActive(true);
    if (auto* animator = truck->GetComponent<DisplayTruckAnimator>()) animator->setEnabled(true);
}

// Puts a truck back on its parking place, standing, level and facing the way it faced.
void VehicleMenuManager::park(GameObject& truck) {
    const Vector3 f = truck.transform().forward();
    const float yaw = std::atan2(f.x, f.z) * 57.2957795f;
    const engine::Quaternion level = engine::Quaternion::Euler(0, yaw, 0);
    if (auto* car = truck.GetComponent<vehicle::CarController>(); car && car->rigidbody())
        car->ResetTo(kParkingPosition, level);
    else
        truck.transform().SetPositionAndRotation(kParkingPosition, level);
}

// --- browsing ------------------------------------------------------------------------------------------

void VehicleMenuManager::loadNextCar() { browse(+1); }
void VehicleMenuManager::loadPreviousCar() { browse(-1); }
void VehicleMenuManager::makeMoveAble() { isMoveAble = true; }

void VehicleMenuManager::browse(int step) {
    if (!isMoveAble || maxCars < minCars) return;
    isMoveAble = false;
    Invoke(&VehicleMenuManager::makeMoveAble, kBrowseLockSeconds);
    // A truck still driving off stays the one being left; only the truck to show changes.
    if (!move) {
        previousCar = currentCar;
        // Its animation would fight the drive-off for the truck.
        if (GameObject* leaving = carObject(previousCar))
            if (auto* animator = leaving->GetComponent<DisplayTruckAnimator>()) animator->setEnabled(false);
    }
    int next = currentCar + step;
    if (next > maxCars) next = minCars;
    if (next < minCars) next = maxCars;
    currentCar = next;
    if (PlayerDataSerializeable* data = GarageRecord::Record()) data->CurrentSelectedVehicle = next;  // saved by the next save
    move = true;
    isReset = false;
    refreshContent();
}

void VehicleMenuManager::Update() {
    if (!move) return;
    GameObject* leaving = carObject(previousCar);
    GameObject* goal = target.get();
    if (!leaving || !goal) {
        endDriveOff();  // nothing to drive off: the next truck comes out at once
        return;
    }
    const Vector3 to = goal->transform().position();
    if (Vector3::Distance(leaving->transform().position(), to) >= kArrivedDistance)
        driveTowards(*leaving, to);
    else
        endDriveOff();
}

// Straight towards the goal at `speed`, never past it. A truck standing on its wheels is
// driven by its body's velocity, so that its wheels roll and mark the floor as it goes; a
// plain object is moved.
void VehicleMenuManager::driveTowards(GameObject& truck, const Vector3& goal) {
    const Vector3 at = truck.transform().position();
    auto* body = truck.GetComponent<engine::Rigidbody>();
    if (!body || body->isKinematic() || !body->isActiveAndEnabled()) {
        truck.transform().setPosition(Vector3::MoveTowards(at, goal, speed * engine::Time::deltaTime()));
        return;
    }
    Vector3 way = goal - at;
    way.y = 0;
    const float distance = way.magnitude();
    const float step = std::max(engine::Time::fixedDeltaTime(), 1e-4f);
    const float pace = std::min(speed, distance / step);
    const Vector3 along = distance > 1e-5f ? way / distance * pace : Vector3::zero();
    body->setVelocity({along.x, body->velocity().y, along.z});
}

void VehicleMenuManager::endDriveOff() {
    isReset = true;
    move = false;
    if (GameObject* leaving = carObject(previousCar)) {
        park(*leaving);
        leaving->SetActive(false);
    }
    show(currentCar);
}

// --- what the garage shows ------------------------------------------------------------------------------

void VehicleMenuManager::refreshContent() {
    PlayerCar* car = selectedCar();
    if (!car) return;
    setShown(carLock, false);
    setShown(BuyButton, car->isLocked);
    setShown(carLock, car->isLocked);
    setShown(UpgradeButton, !car->isLocked && !car->isFullyUpgraded);
    setShown(FullyUpgradedButton, !car->isLocked && car->isFullyUpgraded);
    if (auto* t = BuyPrice.get()) t->text = std::to_string(car->UnlockPrice);
    if (auto* t = UpgradePrice.get()) t->text = std::to_string(car->UpgradePrice);
    fillBars(SpeedBars, car->Speed, MAX_SPEED);
    fillBars(AccBars, car->Acceleration, MAX_ACC);
    fillBars(CtrlBars, car->Control, MAX_CTRL);
    fillBars(N2oBars, car->N2O, MAX_N2O);
    if (auto* t = carName.get()) {
        PlayerDataSerializeable* data = GarageRecord::Record();
        const int number = data ? data->CurrentSelectedVehicle : currentCar;
        GameObject* truck = carObject(number);
        t->text = (truck ? upperCase(truck->name) + "  " : std::string()) + std::to_string(number) + " / " +
                  std::to_string(maxCars);
    }
}

void VehicleMenuManager::fillBars(const std::vector<engine::Ref<engine::Image>>& bars, float stat, float max) {
    for (size_t i = 0; i < bars.size(); ++i)
        if (engine::Image* bar = bars[i].get()) bar->setFillAmount((i == 1 ? stat : raised(stat)) / max);
}

// --- buying --------------------------------------------------------------------------------------------------

// Reached only through the confirmation popup, which the main menu opens when the gold suffices.
void VehicleMenuManager::Unlock() {
    PlayerCar* car = selectedCar();
    if (!car) return;
    GarageRecord::Record()->PlayerGold -= car->UnlockPrice;
    car->isLocked = false;
    afterPurchase();
}

// Reached only through the confirmation popup, which the main menu opens when the cash suffices.
void VehicleMenuManager::upgrade() {
    PlayerCar* car = selectedCar();
    if (!car) return;
    GarageRecord::Record()->PlayerCash -= car->UpgradePrice;
    ++car->UpgradeLevel;
    car->Speed = raised(car->Speed);
    car->Acceleration = raised(car->Acceleration);
    car->Control = raised(car->Control);
    car->N2O = raised(car->N2O);
    if (car->UpgradeLevel > kLastUpgradeLevel) car->isFullyUpgraded = true;
    afterPurchase();
}

void VehicleMenuManager::afterPurchase() {
    GarageRecord::Save();
    MainMenuManager* menu = menuManger ? menuManger.get() : MainMenuManager::Instance.get();
    if (menu) menu->RefreshData();
    refreshContent();
}

// --- gold for a video, and the rating prompt -------------------------------------------------------------

// A video whose reward is gold: neither nitro charges nor a level are what it pays for.
void VehicleMenuManager::ShowRewardedAdd() {
    AdsManager::isAddNitros = false;
    AdsManager::isUnLockLevel = false;
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->ShowRewardedAdd();
        return;
    }
    // No advert manager: no video to watch.
    MainMenuManager* menu = menuManger ? menuManger.get() : MainMenuManager::Instance.get();
    if (menu) menu->showSubMenu(SubMenuNames::NO_VIDEO_POPUP);
}

void VehicleMenuManager::showRateUs() { setShown(rateUsMenu, true); }
