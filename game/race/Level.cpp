/*
 * Prepares a level's rival cars and switches its intro cameras. Awake adds the crash effect,
 * OnEnable may park the cars, and DeActiveCameras schedules one activeCars call per list entry;
 * those calls share index to walk the list in order.
 */
#include "game/race/Level.h"

#include "game/core/MConstants.h"
#include "game/progress/PlayerDataController.h"
#include "game/race/AICarCrashSlowMotion.h"

void Level::Awake() {
    for (auto& car : smartCarList) {
        engine::Component* driver = car.get();
        // A car that already carries the component keeps just that one, so a crash is not handled
        // twice.
        if (driver && !driver->gameObject().GetComponent<AICarCrashSlowMotion>())
            driver->gameObject().AddComponent<AICarCrashSlowMotion>();
    }
}

void Level::OnEnable() {
    instance = engine::Ref<Level>(this);
    auto* save = PlayerDataController::Instance.get();
    bool parkRivals = MConstants::CurrentGameMode == MConstants::MULTI_PLAYER || (save && save->playerData.CurrentMode == 1);
    if (!parkRivals) return;
    for (auto& car : smartCarList)
        if (engine::Component* driver = car.get()) driver->gameObject().SetActive(false);
}

void Level::ActiveCamera(int cameraNumber) {
    for (auto& cam : CamerasList)
        if (cam) cam->SetActive(false);
    // Camera 1 is slot 0; a number of 0 or past the end leaves the whole list hidden.
    int i = cameraNumber - 1;
    if (i >= 0 && i < static_cast<int>(CamerasList.size()) && CamerasList[static_cast<size_t>(i)])
        CamerasList[static_cast<size_t>(i)]->SetActive(true);
}

void Level::DeActiveCameras() {
    for (auto& cam : CamerasList)
        if (cam) cam->SetActive(false);
    // The first rival car starts at once, one more every second.
    for (size_t i = 0; i < smartCarList.size(); ++i) Invoke(&Level::activeCars, static_cast<float>(i));
}

void Level::activeCars() {
    if (index < 0 || index >= static_cast<int>(smartCarList.size())) return;
    if (auto* driver = smartCarList[static_cast<size_t>(index)].get()) driver->setEnabled(true);
    // The index advances past a missing driver too, so an empty entry does not hold up the cars
    // behind it.
    ++index;
}
