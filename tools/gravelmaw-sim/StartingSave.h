#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SimOptions;

// The save every run of a batch starts from, when the batch chooses the player's truck: the
// game reads the selected truck from the save as it always does. It is a new player's save
// (the game writes one on its first start) or the one given, with the chosen truck selected,
// unlocked and upgraded as the garage upgrades a truck: each upgrade raises its four values
// by a tenth, and the fifth makes it fully upgraded.
class StartingSave {
public:
    // The bytes of the save file, or an empty vector with `error`. `scratch` is a folder for
    // the game's first start.
    static std::vector<std::uint8_t> Make(const SimOptions& options, const std::string& scratch, std::string& error);
};
