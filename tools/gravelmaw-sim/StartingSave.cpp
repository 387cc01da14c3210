/*
 * Builds the save bytes that a batch hands to its runs. A save comes from the path in the options,
 * or from a short headless start of the game, and is read, decoded, changed in memory and encoded
 * again. The source file on disk is left as it was, and every failure returns an empty vector with
 * the reason in the error string.
 */
#include "tools/gravelmaw-sim/StartingSave.h"

#include <filesystem>
#include <sys/wait.h>

#include "game/progress/PlayerDataSerializer.h"
#include "game/progress/SaveFile.h"
#include "tools/gravelmaw-sim/SimOptions.h"

namespace {

// The game's first start writes a new player's save into an empty data directory.
bool WriteNewPlayersSave(const std::string& game, const std::string& dir, std::string& error) {
    std::filesystem::create_directories(dir);
    const std::string command = "'" + game + "' --headless --frames 1 --data-dir '" + dir + "' > /dev/null 2>&1";
    int status = std::system(command.c_str());
    // A zero exit status alone is not enough: the file must also exist, since the caller reads it
    // next.
    if (status != 0 || !std::filesystem::exists(dir + "/GameState.Gd")) {
        error = "the game (" + game + ") did not write a new player's save";
        return false;
    }
    return true;
}

// Raises compound, because each works on the already raised value: a stat of 100 becomes 110, then
// 121.
void Upgrade(PlayerCar& car) {
    ++car.UpgradeLevel;
    for (float* stat : {&car.Speed, &car.Acceleration, &car.Control, &car.N2O}) *stat = *stat + *stat * 10 / 100;
    if (car.UpgradeLevel > 4) car.isFullyUpgraded = true;
}

}  // namespace

std::vector<std::uint8_t> StartingSave::Make(const SimOptions& options, const std::string& scratch, std::string& error) {
    std::string path = options.save;
    if (path.empty()) {
        if (!WriteNewPlayersSave(options.game, scratch, error)) return {};
        path = scratch + "/GameState.Gd";
    }
    SaveFile::ReadResult file = SaveFile::Read(path);
    if (file.status != SaveFile::ReadStatus::Read) {
        error = "cannot read the save " + path + ": " + file.error;
        return {};
    }
    auto record = PlayerDataSerializer::Deserialize(file.bytes, error);
    if (!record) {
        error = path + " is not a readable save: " + error;
        return {};
    }
    if (options.truck || options.upgrades > 0) {
        // Without a chosen truck the upgrades go to the one the save already selects, so that
        // number passes the same range check.
        int truck = options.truck.value_or(record->CurrentSelectedVehicle);
        if (truck < 1 || truck > static_cast<int>(record->CarsList.size())) {
            error = "the garage has trucks 1 to " + std::to_string(record->CarsList.size()) + ", not " + std::to_string(truck);
            return {};
        }
        record->CurrentSelectedVehicle = truck;
        PlayerCar& car = record->CarsList[static_cast<size_t>(truck - 1)];
        car.isLocked = false;
        // The option is a level to reach, not a number to add: a truck at level 2 with 5 asked for
        // gets three upgrades, and one already at 5 gets none.
        for (int i = car.UpgradeLevel; i < options.upgrades; ++i) Upgrade(car);
    }
    return PlayerDataSerializer::Serialize(*record);
}
