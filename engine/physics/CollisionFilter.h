#pragma once
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

class LayerCollisionMatrix;

// Decides which pairs of our Bullet objects Bullet should test at all: layers that ignore each
// other never touch; the parts of one body never touch each other; two solid colliders need a
// dynamic body between them; a trigger needs a rigid body on one side. Objects that code added
// to Bullet directly keep Bullet's usual group and mask rule.
class CollisionFilter : public btOverlapFilterCallback {
public:
    explicit CollisionFilter(const LayerCollisionMatrix& layers) : layers_(layers) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const LayerCollisionMatrix& layers_;
};

}  // namespace engine
