/*
 * Turns a capsule's radius, full height and axis into a Bullet shape and a volume. Both go through
 * scaledSize, so the mass share matches the shape that collides, and each accepted setter call
 * reports the change so that the shape is rebuilt.
 */
#include "engine/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine {

void CapsuleCollider::setCenter(const Vector3& c) {
    center_ = c;
    DescriptionChanged();
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    DescriptionChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    DescriptionChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // The axis indexes a three-element array in scaledSize, so a bad value is refused here and the
    // old one stays.
    if (axis < 0 || axis > 2) {
        Debug::LogError("CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(axis));
        return;
    }
    direction_ = axis;
    DescriptionChanged();
}

// The larger cross-axis scale widens the capsule, keeping it round. Radius 0.5 and height 2 at
// scale (1, 1, 3) along y give radius 1.5 and length max(0, 2 - 3) = 0.
void CapsuleCollider::scaledSize(const Vector3& scale, float& radius, float& cylinderLength) const {
    const float axes[3] = {scale.x, scale.y, scale.z};
    float along = axes[direction_];
    float across = std::max(axes[(direction_ + 1) % 3], axes[(direction_ + 2) % 3]);
    radius = std::fabs(radius_) * across;
    // A capsule shorter than its two caps is a sphere.
    cylinderLength = std::max(0.0f, std::fabs(height_) * along - 2 * radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    float radius = 0, length = 0;
    scaledSize(scale, radius, length);
    switch (direction_) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, length);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, length);
        default: return std::make_unique<btCapsuleShape>(radius, length);
    }
}

float CapsuleCollider::Volume(const Vector3& scale) const {
    float radius = 0, length = 0;
    scaledSize(scale, radius, length);
    return 3.14159265f * radius * radius * (length + radius * 4.0f / 3.0f);
}

}  // namespace engine
