/*
 * Answers scene queries and changes world-wide settings on top of the single PhysicsWorld. A cast
 * first syncs moved transforms into Bullet, normalises its direction and bounds its length; then a
 * Bullet callback maps each reported object back to a Collider, filters it and keeps one hit per
 * collider. Hits are held as fractions of the cast and become distances only when they are
 * described for the caller. Sphere casts add an overlap test at the start position, because
 * Bullet's sweep does not treat shapes touching there uniformly.
 */
#include "engine/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ClosestColliderRay.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryFilter.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Floor for query radii, so that a zero or negative radius still makes a usable sphere.
constexpr float kSmallestSphere = 0.001f;

// One hit per collider: the nearest one that a ray or sweep reported for it.
struct HitList {
    // `fraction` runs from 0 at the start of the cast to 1 at its end. The SphereCastAll functions
    // also store -1, for colliders overlapped at the start.
    struct Found {
        Collider* collider;
        float fraction;
        btVector3 point, normal;
    };
    std::vector<Found> found;

    // A body with several shapes, or a mesh with many triangles, can report the same collider
    // repeatedly. With fractions 0.6, 0.4 and 0.5 arriving in that order, the entry ends at 0.4;
    // on a tie the first one stays.
    void Keep(Collider* c, float fraction, const btVector3& point, const btVector3& normal) {
        for (Found& f : found)
            if (f.collider == c) {
                if (fraction < f.fraction) f = {c, fraction, point, normal};
                return;
            }
        found.push_back({c, fraction, point, normal});
    }
};

// Only the rotation is applied to a local normal: it is a direction, so the object's position must
// not shift it.
btVector3 worldNormal(const btVector3& normal, bool inWorldSpace, const btCollisionObject* object) {
    return inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
}

// Holds the filter by reference, so the filter must outlive the cast.
class AllCollidersRay : public btCollisionWorld::RayResultCallback {
public:
    AllCollidersRay(const btVector3& from, const btVector3& to, const QueryFilter& filter)
        : from_(from), to_(to), filter_(filter) {}
    // A first check on the whole Bullet object. One body can carry several colliders, so
    // addSingleResult asks the filter again about the particular collider that was hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.MayReport(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // The child index picks the part of a compound body. ColliderOf returns null for objects
        // that belong to no collider or body, and describeHit dereferences the collider, so null
        // must not get past Reports.
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, HitShapeIndex(r.m_localShapeInfo));
        if (filter_.Reports(c)) {
            btVector3 point;
            // Bullet gives a ray hit only as a fraction: from x = 0 to x = 10, fraction 0.25 puts
            // the point at x = 2.5.
            point.setInterpolate3(from_, to_, r.m_hitFraction);
            btVector3 normal = worldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_collisionObject);
            hits.Keep(c, r.m_hitFraction, point, normal);
            m_collisionObject = r.m_collisionObject;  // marks the callback as having hit
        }
        return m_closestHitFraction;  // unchanged: keep looking along the whole ray
    }
    HitList hits;

private:
    btVector3 from_, to_;
    const QueryFilter& filter_;
};

// Every hit of a sweep, or only the nearest.
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
    // `leaveOut` names colliders that may never count as hits. The filter is again only referenced
    // and must outlive the sweep.
    SweepCollector(const QueryFilter& filter, bool everyHit, std::vector<Collider*> leaveOut = {})
        : filter_(filter), everyHit_(everyHit), leaveOut_(std::move(leaveOut)) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.MayReport(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, HitShapeIndex(r.m_localShapeInfo));
        // The closest fraction starts at 1. In nearest-only mode it shrinks with each accepted
        // hit, so anything farther is turned away here.
        if (!filter_.Reports(c) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        // This has to come before the closest fraction is lowered: a left-out collider that
        // shortened the sweep would hide real hits behind it.
        if (std::find(leaveOut_.begin(), leaveOut_.end(), c) != leaveOut_.end()) return m_closestHitFraction;
        btVector3 normal = worldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_hitCollisionObject);
        // (Bullet reports a sweep's hit point in world space despite the field's name.)
        if (everyHit_) {
            hits.Keep(c, r.m_hitFraction, r.m_hitPointLocal, normal);
            return m_closestHitFraction;  // unchanged, so that farther hits are reported too
        }
        // Nearest-only mode holds at most one entry, overwritten by each closer hit. Lowering the
        // closest fraction also lets Bullet skip whatever lies beyond it.
        hits.found.assign(1, {c, r.m_hitFraction, r.m_hitPointLocal, normal});
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
    HitList hits;

private:
    const QueryFilter& filter_;
    bool everyHit_;
    std::vector<Collider*> leaveOut_;
};

// Colliders touching a probe object.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject& probe, const QueryFilter& filter) : probe_(probe), filter_(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.MayReport(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet may pass the probe as either of the two objects, so the collider and its child
        // index must both be taken from the other side.
        bool probeIsA = a->getCollisionObject() == &probe_;
        Collider* c = PhysicsWorld::ColliderOf(probeIsA ? b->getCollisionObject() : a->getCollisionObject(),
                                               probeIsA ? indexB : indexA);
        // This is called once per contact point, so a collider touched at several points would
        // otherwise be listed several times.
        if (filter_.Reports(c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    std::vector<Collider*> found;

private:
    const btCollisionObject& probe_;
    const QueryFilter& filter_;
};

RaycastHit describeHit(Collider* c, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.point = FromBullet(point);
    // Normalising a near-zero vector would divide by about zero, so such a normal is passed on
    // unchanged.
    hit.normal = FromBullet(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    // A collider attached to a body reports the body's transform, so a hit on a child object's
    // collider leads to the object that moves as a whole.
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c->transform();
    return hit;
}

// Distances are fractions times the cast length, so fraction 0.25 of a 40-unit cast gives 10.
// Negative fractions stay negative here and sort to the front; callers that use them clamp
// afterwards.
void nearestFirstInto(const HitList& list, float length, std::vector<RaycastHit>& hits) {
    hits.clear();
    for (const auto& f : list.found) hits.push_back(describeHit(f.collider, f.point, f.normal, f.fraction * length));
    // insertion sort: stable, in place, and the lists are short
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j) std::swap(hits[j], hits[j - 1]);
}

std::vector<RaycastHit> nearestFirst(const HitList& list, float length) {
    std::vector<RaycastHit> hits;
    hits.reserve(list.found.size());
    nearestFirstInto(list, length, hits);
    return hits;
}

// Brings the world up to date and works out where a cast ends; false when it goes nowhere.
bool prepareCast(const Vector3& origin, const Vector3& direction, float maxDistance, float radius,
                 Vector3& unitDirection, float& length) {
    PhysicsWorld& world = PhysicsWorld::get();
    // Syncing comes first because the length bound below is taken from the broadphase's extent,
    // which a moved collider may have changed.
    world.SyncTransforms();
    unitDirection = direction.normalized();
    // A zero direction has no unit vector, so the cast reports nothing.
    if (unitDirection == Vector3::zero()) return false;
    // An infinite distance would put infinities or NaN into the end point. The bound is the
    // distance to the farthest extent of the world, plus the radius, plus 1: from the centre of a
    // world reaching 10 each way on every axis, radius 0.5 gives about 17.32 + 0.5 + 1 = 18.82. A
    // distance that is zero, negative or NaN comes back as 0.
    length = world.BoundCastDistance(origin, maxDistance, radius);
    return length > 0;
}

// Fills `found` (cleared first, its storage reused).
void overlapSphereInto(const Vector3& position, float radius, const QueryFilter& filter, std::vector<Collider*>& found) {
    // The probe is never added to the world; contactTest only compares it with what is there.
    // Nothing is synced here, so callers must have done that already.
    btSphereShape sphere(std::max(radius, kSmallestSphere));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position)));
    OverlapCollector collector(probe, filter);
    found.clear();
    // Lends the caller's storage to the collector, and the swap after the test hands it back with
    // the results, so a reused vector need not allocate again.
    collector.found.swap(found);
    PhysicsWorld::get().bullet().contactTest(&probe, collector);
    collector.found.swap(found);
}

std::vector<Collider*> overlapSphere(const Vector3& position, float radius, const QueryFilter& filter) {
    std::vector<Collider*> found;
    overlapSphereInto(position, radius, filter, found);
    return found;
}

}  // namespace

// --- settings --------------------------------------------------------------------------------

Vector3 Physics::gravity() { return PhysicsWorld::get().gravity(); }
void Physics::setGravity(const Vector3& g) { PhysicsWorld::get().setGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::get().queriesHitTriggers(); }
void Physics::setQueriesHitTriggers(bool on) { PhysicsWorld::get().setQueriesHitTriggers(on); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // SetIgnore skips bad layers silently, so the error has to be raised here.
    if (!LayerCollisionMatrix::ValidLayer(layer1) || !LayerCollisionMatrix::ValidLayer(layer2)) {
        Debug::LogError("IgnoreLayerCollision: layers are numbered 0 to 31, not " + std::to_string(layer1) + " and " +
                        std::to_string(layer2));
        return;
    }
    PhysicsWorld& world = PhysicsWorld::get();
    world.layers().SetIgnore(layer1, layer2, ignore);
    // Pairs that Bullet already tracks were filtered under the old rule. This only marks both
    // layers; the next SyncTransforms refreshes their objects, so several rule changes in a row
    // share one pass.
    world.LayerRulesChanged(layer1, layer2);
}

void Physics::IgnoreLayerCollision(std::string_view layer1, std::string_view layer2, bool ignore) {
    int a = LayerMask::NameToLayer(layer1);
    int b = LayerMask::NameToLayer(layer2);
    // A negative index means the name is unknown. If both are, only the first is named in the
    // error.
    if (a < 0 || b < 0) {
        Debug::LogError("IgnoreLayerCollision: no layer named '" + std::string(a < 0 ? layer1 : layer2) + "'");
        return;
    }
    IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // A layer outside 0 to 31 gives false, since Collides lets such layers touch everything.
    return !PhysicsWorld::get().layers().Collides(layer1, layer2);
}

void Physics::SyncTransforms() { PhysicsWorld::get().SyncTransforms(); }

// An engine reset destroys this world and builds another, so callers should fetch the reference
// again instead of keeping it across a reset.
btDiscreteDynamicsWorld& Physics::bulletWorld() { return PhysicsWorld::get().bullet(); }

// --- rays ------------------------------------------------------------------------------------

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    float length = 0;
    // `hit` is written only on success; after a miss it still holds whatever the caller had in it.
    if (!prepareCast(origin, direction, maxDistance, 0, unit, length)) return false;
    btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * length);
    QueryFilter filter(layerMask, triggers);
    ClosestColliderRay ray(from, to, filter);
    PhysicsWorld::get().bullet().rayTest(from, to, ray);
    if (!ray.collider) return false;
    // The fraction refers to the bounded length, not to `maxDistance`, which may be infinite.
    hit = describeHit(ray.collider, ray.hitPoint, ray.hitNormal, ray.m_closestHitFraction * length);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    float length = 0;
    if (!prepareCast(origin, direction, maxDistance, 0, unit, length)) return {};
    btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * length);
    QueryFilter filter(layerMask, triggers);
    AllCollidersRay ray(from, to, filter);
    PhysicsWorld::get().bullet().rayTest(from, to, ray);
    return nearestFirst(ray.hits, length);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Linecast(start, end, ignored, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    Vector3 d = end - start;
    float length = d.magnitude();
    // Coinciding points leave no direction to cast in. Otherwise `d` goes on unnormalised and its
    // length becomes the limit: from (0, 0, 0) to (3, 0, 4) the ray runs along (0.6, 0, 0.8) for 5
    // units.
    if (length <= 0) return false;
    return Raycast(start, d, hit, length, layerMask, triggers);
}

// --- spheres ---------------------------------------------------------------------------------

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    float length = 0;
    // Clamped before prepareCast, so that the length bound and the sphere use the same radius.
    radius = std::max(radius, kSmallestSphere);
    if (!prepareCast(origin, direction, maxDistance, radius, unit, length)) return false;
    btSphereShape sphere(radius);
    QueryFilter filter(layerMask, triggers);
    // What the sphere overlaps where it starts is not a hit of this cast. (Bullet's sweep
    // leaves out most such shapes by itself, but not all: not a box around the centre.)
    SweepCollector sweep(filter, false, overlapSphere(origin, radius, filter));
    PhysicsWorld::get().bullet().convexSweepTest(
        &sphere, btTransform(btQuaternion::getIdentity(), ToBullet(origin)),
        btTransform(btQuaternion::getIdentity(), ToBullet(origin + unit * length)), sweep);
    // The collector ran in nearest-only mode, so the list is either empty or holds exactly the
    // closest hit.
    if (sweep.hits.found.empty()) return false;
    const auto& f = sweep.hits.found.front();
    hit = describeHit(f.collider, f.point, f.normal, f.fraction * length);
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    Vector3 unit;
    float length = 0;
    radius = std::max(radius, kSmallestSphere);
    if (!prepareCast(origin, direction, maxDistance, radius, unit, length)) return {};
    btSphereShape sphere(radius);
    QueryFilter filter(layerMask, triggers);
    SweepCollector sweep(filter, true);
    PhysicsWorld::get().bullet().convexSweepTest(
        &sphere, btTransform(btQuaternion::getIdentity(), ToBullet(origin)),
        btTransform(btQuaternion::getIdentity(), ToBullet(origin + unit * length)), sweep);
    // What the sphere overlaps where it starts is hit at distance 0 (Bullet's sweep reports
    // some of those at its start and leaves out others).
    for (Collider* c : overlapSphere(origin, radius, filter))
        sweep.hits.Keep(c, -1, btVector3(0, 0, 0), ToBullet(-unit));
    // The overlaps went in with fraction -1, below that of a swept hit, so they replace an entry
    // the sweep made for the same collider. In a 50-unit cast they come out at -50 and sort first;
    // clamping to 0 must wait until after the sort, or they could tie with swept hits at distance
    // 0.
    std::vector<RaycastHit> hits = nearestFirst(sweep.hits, length);
    for (RaycastHit& h : hits) h.distance = std::max(0.0f, h.distance);
    return hits;
}

int Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                           std::vector<RaycastHit>& hits, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    // Buffers kept from call to call (main thread only, like every query).
    static std::vector<HitList::Found> sweepBuffer;
    static std::vector<Collider*> overlapBuffer;
    // Cleared before the early return, so a cast that goes nowhere does not leave the previous
    // call's hits behind.
    hits.clear();
    Vector3 unit;
    float length = 0;
    radius = std::max(radius, kSmallestSphere);
    if (!prepareCast(origin, direction, maxDistance, radius, unit, length)) return 0;
    btSphereShape sphere(radius);
    QueryFilter filter(layerMask, triggers);
    SweepCollector sweep(filter, true);
    // The buffer still holds the last call's entries, whose colliders may be gone by now, so it is
    // emptied before the collector borrows its storage.
    sweepBuffer.clear();
    sweep.hits.found.swap(sweepBuffer);
    PhysicsWorld::get().bullet().convexSweepTest(
        &sphere, btTransform(btQuaternion::getIdentity(), ToBullet(origin)),
        btTransform(btQuaternion::getIdentity(), ToBullet(origin + unit * length)), sweep);
    // Overlaps are merged after the sweep, as in the other overload: fraction -1 overrides a swept
    // entry for the same collider.
    overlapSphereInto(origin, radius, filter, overlapBuffer);
    for (Collider* c : overlapBuffer) sweep.hits.Keep(c, -1, btVector3(0, 0, 0), ToBullet(-unit));
    nearestFirstInto(sweep.hits, length, hits);
    // Gives the storage back, with any growth, for the next call. `hits` already has its own
    // copies of the results.
    sweep.hits.found.swap(sweepBuffer);
    for (RaycastHit& h : hits) h.distance = std::max(0.0f, h.distance);
    return static_cast<int>(hits.size());
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    // Overlap queries do not pass through prepareCast, so the sync has to be done here.
    PhysicsWorld::get().SyncTransforms();
    QueryFilter filter(layerMask, triggers);
    return overlapSphere(position, radius, filter);
}

}  // namespace engine
