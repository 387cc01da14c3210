#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Creates the local player's networked truck at the match start.
class VehicleSpawner : public engine::Component {
public:
    // Truck templates by garage index; only their names are used.
    std::vector<std::string> selectableVehicles;
    int selectedCarIndex = 0;
    engine::Ref<engine::GameObject> spawnPoint;

    void Spawn(int actorNumber);
    int getVID() const;
    void setGameRelatedData();

    // The folder of networked truck templates: a truck named N is the template "Trucks/N".
    static std::string NetworkedTemplateName(const std::string& truck) { return "Trucks/" + truck; }
};
