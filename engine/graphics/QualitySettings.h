#pragma once
#include "engine/core/Event.h"

namespace engine {

// The graphics quality level the game asks for, 0 (fastest) to 5 (best), with whether its
// expensive parts (shadow maps, anti-aliasing) may be applied at once. A renderer reads it and
// follows changed(); headless runs keep it only as state.
class QualitySettings {
public:
    static constexpr int kLowest = 0, kHighest = 5;

    static int GetQualityLevel();
    // Out-of-range levels are clamped. Raises changed() when the level moves.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    // Whether the last change was allowed to apply its expensive parts.
    static bool expensiveChangesApplied();
    static Event<int>& changed();

    // The level a new process starts with (the highest) and no listeners.
    static void ResetForTests();
};

}  // namespace engine
