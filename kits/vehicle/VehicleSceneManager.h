#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vehicle {

class CarController;
class VehicleCamera;

// The scene's registry of the player's truck and camera. One per scene; `Get` creates it
// when the scene has none.
class VehicleSceneManager : public engine::Component {
public:
    engine::Ref<CarController> activePlayerVehicle;
    engine::Ref<VehicleCamera> activePlayerCamera;

    // The registry of the running scene, or nullptr; Get creates one if needed.
    static VehicleSceneManager* Instance();
    static VehicleSceneManager* Get();

    void Awake() override;
    void OnDestroy() override;

    // Makes `car` the player's truck, with or without driving control; the camera, if any,
    // is pointed at it.
    void RegisterPlayerVehicle(CarController* car, bool controllable = true);
    void DeRegisterPlayerVehicle();
    void RegisterCamera(VehicleCamera* camera);
    // Gives or takes the player truck's driving control.
    void SetControl(bool canControl);

private:
    static VehicleSceneManager* instance_;
};

}  // namespace vehicle
