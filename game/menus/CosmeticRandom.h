#pragma once
#include <random>

// Chance for what only shows (a loading hint, a player's picture), kept apart from the engine's
// seeded random source: whether a popup opened must never change a match that a seed repeats.
class CosmeticRandom {
public:
    // A whole number from `min` to `max` - 1.
    static int Range(int min, int max) {
        static std::mt19937 generator{std::random_device{}()};
        return std::uniform_int_distribution<int>(min, max - 1)(generator);
    }
};
