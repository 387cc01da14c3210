#pragma once

// The player's nitro charges are the save record's `NitrosCount`. Connecting hands them to the
// touch controls' nitro button: each press with a charge left spends one (in memory: the
// record reaches the file with the next save) and refreshes the HUD's nitro counter.
class NitroCharges {
public:
    static void Connect();
    // Spends one charge; false when there is none (or no save record).
    static bool Spend();
};
