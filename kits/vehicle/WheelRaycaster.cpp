/*
 * Finds what a wheel's suspension ray hits first and reports it to Bullet's vehicle code. castRay
 * gathers broadphase candidates by bounding box, then castShape measures each real shape and the
 * smallest fraction along the ray wins. Boxes go to RayBox, compounds recurse into their children,
 * and the rest use Bullet's single-object test. All of them return a fraction of from..to, with
 * kMiss for no hit, so results compare directly.
 */
#include "kits/vehicle/WheelRaycaster.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace vehicle {

namespace {
// Must stay above 1, the largest real fraction, so that a miss loses every nearest-hit comparison.
constexpr float kMiss = 2.0f;

// Every object whose bounding box the ray crosses.
struct Candidates : public btBroadphaseRayCallback {
    Candidates(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>& out) : out_(out) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge inverse instead of a division by
            // zero.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // With a unit direction this is the ray's length, which ends the broadphase search at
        // `to`.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& out_;
};

struct Closest : public btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
};
}  // namespace

// Clips the ray against the box's three pairs of faces, keeping the latest entry and earliest
// exit. For example, falling from y = 2 to y = -2 onto a box of half height 0.5 gives 0.625 and
// 0.375, swapped, so it enters at 0.375 through the upper face, at y = 0.5.
float WheelRaycaster::RayBox(const btVector3& from, const btVector3& to, const btTransform& box,
                             const btVector3& half, btVector3& normal) {
    btTransform inv = box.inverse();
    btVector3 a = inv * from, d = inv.getBasis() * (to - from);
    float enter = 0, leave = 1;
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-9f) {
            // Parallel to these faces, the ray either stays between them throughout or can never
            // hit.
            if (a[i] < -half[i] || a[i] > half[i]) return kMiss;
            continue;
        }
        float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        float sign = -1;  // entering through the lower face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        leave = std::min(leave, t1);
        // Also rejects boxes behind the start (leave below 0) or past the end (enter above 1).
        if (enter > leave) return kMiss;
    }
    if (enterAxis < 0) return kMiss;  // starts inside: no face crossed
    btVector3 local(0, 0, 0);
    local[enterAxis] = enterSign;
    normal = box.getBasis() * local;
    return enter;
}

float WheelRaycaster::castShape(const btVector3& from, const btVector3& to, const btCollisionObject* object,
                                const btCollisionShape* shape, const btTransform& pose, btVector3& normal) const {
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        auto* box = static_cast<const btBoxShape*>(shape);
        btVector3 half = box->getHalfExtentsWithMargin();
        return RayBox(from, to, pose, half, normal);
    }
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        float best = kMiss;
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            btVector3 n;
            float f = castShape(from, to, object, compound->getChildShape(i), pose * compound->getChildTransform(i), n);
            if (f < best) {
                best = f;
                // Written only for a nearer child, so after a miss the caller's normal means
                // nothing.
                normal = n;
            }
        }
        return best;
    }
    Closest ray(from, to);
    ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(object), shape, pose, ray);
    if (!ray.hasHit()) return kMiss;
    normal = ray.m_hitNormalWorld;
    return ray.m_closestHitFraction;
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    // The list is a member reused by every cast, so one raycaster cannot run two casts at once.
    candidates_.clear();
    Candidates query(from, to, candidates_);
    world_->getBroadphase()->rayTest(from, to, query);

    const btCollisionObject* hit = nullptr;
    float best = kMiss;
    btVector3 bestNormal(0, 1, 0);
    for (const btCollisionObject* object : candidates_) {
        if (object == chassis_ || !object->hasContactResponse()) continue;
        btVector3 normal;
        float f = castShape(from, to, object, object->getCollisionShape(), object->getWorldTransform(), normal);
        if (f <= 1.0f && f < best) {
            best = f;
            hit = object;
            bestNormal = normal;
        }
    }
    // Null tells the caller nothing was hit; `result` is then left untouched.
    if (!hit) return nullptr;
    result.m_distFraction = best;
    result.m_hitPointInWorld = from.lerp(to, best);
    result.m_hitNormalInWorld = bestNormal.normalized();
    return const_cast<btCollisionObject*>(hit);
}

}  // namespace vehicle
