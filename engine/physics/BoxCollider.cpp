#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <cmath>

#include "engine/physics/BulletMath.h"

namespace engine {

namespace {
Vector3 halfExtents(const Vector3& size, const Vector3& scale) {
    return Vector3::Scale(Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)), scale) * 0.5f;
}
}  // namespace

void BoxCollider::setCenter(const Vector3& c) {
    center_ = c;
    DescriptionChanged();
}

void BoxCollider::setSize(const Vector3& s) {
    size_ = s;
    DescriptionChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    // Bullet keeps a collision margin inside the box, so the box keeps its outer size.
    return std::make_unique<btBoxShape>(ToBullet(halfExtents(size_, scale)));
}

float BoxCollider::Volume(const Vector3& scale) const {
    Vector3 h = halfExtents(size_, scale);
    return 8 * h.x * h.y * h.z;
}

}  // namespace engine
