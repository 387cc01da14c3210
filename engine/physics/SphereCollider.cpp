/*
 * Turns a centre and a radius into a Bullet sphere and its volume; both setters report the change
 * through DescriptionChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::setCenter(const Vector3& c) {
    center_ = c;
    DescriptionChanged();
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    DescriptionChanged();
}

float SphereCollider::scaledRadius(const Vector3& scale) const {
    // The shape and the volume share this radius, so they agree: radius 0.5 at scale (1, 3, 2)
    // gives 1.5.
    return std::fabs(radius_) * std::max({scale.x, scale.y, scale.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    return std::make_unique<btSphereShape>(scaledRadius(scale));
}

float SphereCollider::Volume(const Vector3& scale) const {
    float r = scaledRadius(scale);
    return 4.18879f * r * r * r;  // 4/3 pi r^3
}

}  // namespace engine
