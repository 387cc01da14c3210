/*
 * Maps layer names to the bit positions 0 to 31 through one process-wide table, created with the
 * built-in names on first use. Lookups, masks and new definitions all share that table.
 */
#include "engine/core/LayerMask.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    auto& n = names();
    // Unnamed slots are passed over, and if two layers share a name the lowest number wins.
    for (int i = 0; i < 32; ++i)
        if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (auto n : layerNames) {
        int l = NameToLayer(n);
        // Unknown names add no bit. "Default" and "UI" give 1 | 32 = 33.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}

void LayerMask::Define(int layer, std::string name) {
    // Numbers outside the table are ignored; an existing name is overwritten.
    if (layer >= 0 && layer < 32) names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetToDefaults() {
    auto& n = names();
    for (auto& s : n) s.clear();
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

}  // namespace engine
