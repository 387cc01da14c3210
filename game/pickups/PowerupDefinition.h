#pragma once
#include <string>

// One kind of power-up a spawner may create: its name, its template and how often it should
// come up. The spawners use the template of their first definition only.
struct PowerupDefinition {
    std::string name;
    std::string powerupTemplate;  // template name, created through the room service
    float dropWeighting = 1;
};
