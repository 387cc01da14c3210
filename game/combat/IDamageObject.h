#pragma once
#include <cstdint>
#include <string>

#include "engine/math/Vector3.h"

// Something in an arena that blasts can damage and destroy (the pickups). Projectile blasts
// find it on the components of the objects they reach.
class IDamageObject {
public:
    virtual ~IDamageObject() = default;

    virtual bool isAlive() const = 0;
    virtual engine::Vector3 GetPosition() const = 0;
    virtual void Damage(float amount) = 0;
    // Who set off the blast (player number) and which blast it was.
    virtual void SetDamagedBy(std::int32_t playerNumber, const std::string& explosionId) = 0;
};
