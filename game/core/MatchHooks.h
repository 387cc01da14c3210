#pragma once
#include <functional>

class PlayerPositionController;

// Calls into the running match manager for code in folders below it (race progress, bots,
// combat): the match manager sets them when it is created and clears them when it goes.
struct MatchHooks {
    // Adds a truck to the match's ranking list.
    static inline std::function<void(PlayerPositionController*)> addAiPlayer;
    // Runs the ranking step now.
    static inline std::function<void()> updatePosition;
    static void Clear() {
        addAiPlayer = nullptr;
        updatePosition = nullptr;
    }
};
