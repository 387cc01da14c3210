#pragma once
#include <functional>

// Game-wide static state lives for the process. Tests put it back to its start values through
// Restore(); every holder of such state registers how to reset itself.
class ProcessStart {
public:
    static void Register(std::function<void()> reset);
    // Resets the engine and every registered holder (MConstants and MultiPlayerGame included).
    static void Restore(unsigned seed = 1);
};
