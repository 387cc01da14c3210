#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center`: `height` is the full length including both caps, along the
// local axis `direction` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& c);
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);

protected:
    Vector3 localCenter() const override { return center_; }
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;

private:
    void scaledSize(const Vector3& scale, float& radius, float& cylinderLength) const;

    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace engine
