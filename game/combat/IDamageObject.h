#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

// Something in an arena that blasts can damage and destroy (the pickups). Projectile blasts
// look through the objects in play, so a blast costs no physics query.
class IDamageObject {
public:
    virtual ~IDamageObject() { LeavePlay(); }

    virtual bool isAlive() const = 0;
    virtual engine::Vector3 GetPosition() const = 0;
    virtual void Damage(float amount) = 0;
    // Who set off the blast (player number) and which blast it was.
    virtual void SetDamagedBy(std::int32_t playerNumber, const std::string& explosionId) = 0;

    // The damageable objects in play now (those between JoinPlay and LeavePlay).
    static const std::vector<IDamageObject*>& InPlay() { return inPlay(); }

protected:
    void JoinPlay() {
        if (std::find(inPlay().begin(), inPlay().end(), this) == inPlay().end()) inPlay().push_back(this);
    }
    void LeavePlay() { std::erase(inPlay(), this); }

private:
    static std::vector<IDamageObject*>& inPlay() {
        static std::vector<IDamageObject*> objects;
        return objects;
    }
};
