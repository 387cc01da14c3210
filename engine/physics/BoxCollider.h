#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (in the object's local units) around `center`.
class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& c);
    Vector3 size() const { return size_; }
    void setSize(const Vector3& s);

protected:
    Vector3 localCenter() const override { return center_; }
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
