#pragma once
#include "engine/core/Component.h"

// A one-off effect (an explosion, a puff of smoke): when created it starts its particle
// systems and, when asked to, destroys its object once the longest of its particles and
// sounds is over.
class Effect : public engine::Component {
public:
    bool m_AutoDestroy = false;

    // Seconds the effect lasts: the longest particle duration or sound clip on the object
    // and its active children (0 when there is none).
    float lifetime() const { return lifetime_; }

    void Awake() override;

private:
    float lifetime_ = 0;
};
