/*
 * Produces repeatable pseudo-random numbers from one shared generator state. InitState fills the
 * state from a seed, NextUInt advances it, and the ranges, points and rotations are built on
 * NextUInt. Each draw changes what later callers get, so adding or reordering draws alters the
 * rest of a seeded sequence. Without an InitState call, the first draw seeds with a fixed value.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {
// xoshiro128** : small, fast and identical on every platform.
struct State {
    std::uint32_t s[4];
    std::uint32_t seed;
};
State& st() {
    static State s = [] {
        State x{};
        return x;
    }();
    return s;
}
bool& seeded() {
    static bool b = false;
    return b;
}
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
// Stretches one seed into the four state words, moving x on at each call. Even seed 0 gives a
// non-zero state, which the generator needs: from all zeros it would return only zeros.
std::uint32_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}
void ensureSeeded() {
    if (!seeded()) Random::InitState(0x5eed1234u);
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
    std::uint64_t x = seed;
    auto& s = st();
    for (auto& w : s.s) w = splitmix(x);
    s.seed = seed;
    seeded() = true;
}

std::uint32_t Random::seed() {
    ensureSeeded();
    return st().seed;
}

std::uint32_t Random::NextUInt() {
    ensureSeeded();
    auto& s = st().s;
    std::uint32_t result = rotl(s[1] * 5, 7) * 9;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, as the full int range does not fit in an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Scales 32 random bits to the span without a modulo: for Range(0, 10), a draw of 0x80000000
    // gives 10 * 2^31 >> 32 = 5.
    std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::value() {
    // 24 random bits mapped onto [0, 1] with both ends reachable
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector3 Random::insideUnitSphere() {
    // Draws points in the enclosing cube until one lies in the sphere, so the number of draws used
    // varies.
    while (true) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector2 Random::insideUnitCircle() {
    while (true) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    while (true) {
        Vector3 v = insideUnitSphere();
        // A vector close to zero has no reliable direction, so it is drawn again.
        if (v.sqrMagnitude() > 1e-6f) return v.normalized();
    }
}

Quaternion Random::rotation() {
    // uniform random rotation (Shoemake)
    float u1 = value(), u2 = value() * 6.2831853f, u3 = value() * 6.2831853f;
    // a squared plus b squared is 1, so the quaternion has unit length before rounding.
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

}  // namespace engine
