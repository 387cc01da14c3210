#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/graphics/MeshRenderer.h"
#include "kits/vehicle/DriverCharacter.h"
#include "kits/vehicle/HoodViewReceiver.h"

// A truck's two looks: from outside, its body; from the hood view (the kit camera's view mode
// 1), the cockpit objects and the driver's animation, with the body hidden so it does not fill
// the picture. The kit camera calls showHoodCamera / HideHoodCamera on every view change.
class HoodCameraManager : public engine::Component, public vehicle::HoodViewReceiver {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> VehicleMain;
    std::vector<engine::Ref<engine::GameObject>> hoodCameraEntities;
    engine::Ref<vehicle::DriverCharacter> characterController;

    void Start() override;

    void showHoodCamera() override;
    void HideHoodCamera() override;

    bool hoodShown() const { return hoodShown_; }

private:
    void show(bool hood);

    bool hoodShown_ = false;
};
