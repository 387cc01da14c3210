#pragma once
#include <array>
#include <string>

namespace content {

// The garage as a new save starts it: five trucks and four arenas with their prices and the
// truck templates' names (the networked template of truck N is "Trucks/" + name).
struct GarageTruck {
    const char* name;
    int unlockPrice;   // gold
    int upgradePrice;  // cash
    float speed, acceleration, control, n2o;
};

inline constexpr std::array<GarageTruck, 5> kGarageTrucks = {{
    {"Hauler", 0, 1500, 120, 0.45f, 0.55f, 0.40f},
    {"Brute", 4000, 2500, 130, 0.55f, 0.50f, 0.50f},
    {"Dozer", 9000, 4000, 138, 0.50f, 0.65f, 0.55f},
    {"Reaper", 16000, 6500, 148, 0.65f, 0.60f, 0.65f},
    {"Juggernaut", 28000, 9000, 160, 0.75f, 0.70f, 0.80f},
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
