/*
 * Sets or clears a layer pair in both layers' bit rows, so Collides answers the same whichever
 * layer is named first.
 */
#include "engine/physics/LayerCollisionMatrix.h"

namespace engine {

void LayerCollisionMatrix::SetIgnore(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    auto& rowA = ignored_[static_cast<std::size_t>(a)];
    auto& rowB = ignored_[static_cast<std::size_t>(b)];
    if (ignore) {
        rowA |= 1u << b;
        rowB |= 1u << a;
    } else {
        rowA &= ~(1u << b);
        rowB &= ~(1u << a);
    }
}

}  // namespace engine
