#include "game/race/Level.h"

void Level::ActiveCamera(int cameraNumber) {
    for (auto& cam : CamerasList)
        if (cam) cam->SetActive(false);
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
    ++index;
}
