#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// Which pairs of the 32 layers may touch. Everything touches everything until told otherwise.
class LayerCollisionMatrix {
public:
    static constexpr int kLayers = 32;

    static bool ValidLayer(int layer) { return layer >= 0 && layer < kLayers; }
    // Layers outside 0..31 are not in the matrix and touch everything.
    bool Collides(int a, int b) const {
        if (!ValidLayer(a) || !ValidLayer(b)) return true;
        return (ignored_[static_cast<std::size_t>(a)] & (1u << b)) == 0;
    }
    void SetIgnore(int a, int b, bool ignore);
    void Reset() { ignored_.fill(0); }

private:
    std::array<std::uint32_t, kLayers> ignored_{};
};

}  // namespace engine
