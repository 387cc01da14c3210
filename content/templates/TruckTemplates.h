#pragma once
#include <cstddef>
#include <string>

namespace engine {
class GameObject;
}

namespace content {

// Layers of the game's scenes.
enum Layers : int { kVehiclesLayer = 8, kPowerupsLayer = 9, kProjectilesLayer = 10, kTrackLayer = 11, kWreckLayer = 12 };
void DefineLayers();

// Truck templates: "Trucks/<garage name>" (networked, driven by a player) and
// "Bots/<name>" (local bot trucks with an AI driver).
void RegisterTruckTemplates();
inline const char* const kBotTrucks[] = {"Bots/Scrapper", "Bots/Rustbucket", "Bots/Warthog"};

// A garage truck as the menus show it: the body, cab, wheels and driving of its match template
// "Trucks/<name>", without the match's networking, race progress, weapons and name plate.
void BuildGarageTruckLooks(engine::GameObject& root, size_t garageIndex);

// What a truck carries behind its cab.
enum class TruckKind { BoxVan, FlatBed, Tipper, Tanker };

// How a truck template looks and drives.
struct TruckLook {
    float length = 6.4f, width = 2.5f, height = 1.8f;
    float mass = 3200;
    float maxSpeed = 130;
    float grip = 1.05f;
    float r = 0.8f, g = 0.3f, b = 0.1f;  // body colour
    TruckKind kind = TruckKind::BoxVan;
};

}  // namespace content
