#pragma once
#include <array>
#include <string>

namespace content {

// The garage as a new save starts it: five trucks and four arenas with their prices and the
// truck templates' names (the networked template of truck N is "Trucks/" + name). The stats
// are on the garage bars' scales (speed in km/h of 220, acceleration of 50, control and nitro
// of 100) and say how the truck drives (game/core/TruckStats): the Hauler's are the vehicle
// kit's standard truck. Five upgrades raise each by 61 %.
struct GarageTruck {
    const char* name;
    int unlockPrice;   // gold
    int upgradePrice;  // cash
    float speed, acceleration, control, n2o;
};

inline constexpr std::array<GarageTruck, 5> kGarageTrucks = {{
    {"Hauler", 0, 1500, 120, 20, 55, 50},
    {"Brute", 4000, 2500, 130, 22, 50, 55},
    {"Dozer", 9000, 4000, 138, 21, 65, 60},
    {"Reaper", 16000, 6500, 148, 26, 60, 70},
    {"Juggernaut", 28000, 9000, 160, 30, 70, 80},
}};

struct ArenaPrice {
    int unlockPrice;  // gold
};
inline constexpr std::array<ArenaPrice, 4> kArenas = {{{0}, {2500}, {6000}, {12000}}};

inline constexpr int kStartGold = 2000;
inline constexpr int kStartCash = 5000;
inline constexpr int kStartNitros = 3;

// Template of the save controller, created by the menu scene at start-up.
inline constexpr const char* kSaveControllerTemplate = "PlayerDataController";

void RegisterSaveTemplates();

}  // namespace content
