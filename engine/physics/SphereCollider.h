#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& c);
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    Vector3 localCenter() const override { return center_; }
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;

private:
    float scaledRadius(const Vector3& scale) const;

    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
