#pragma once
#include <limits>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;

// World-wide physics settings and scene queries. Queries see every move made so far, also
// transforms moved by hand in this frame. Directions need not be unit length; a cast of
// unbounded length is cut to the extent of the world internally.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Default (0, -9.81, 0).
    static Vector3 gravity();
    static void setGravity(const Vector3& g);
    // Whether queries report trigger colliders when they do not say (default true).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool on);

    // Layers that ignore each other never touch, trigger or collide. By index or by name
    // ("Vehicles"); an unknown name or index is refused with an error. The solid colliders of
    // a rigid body touch others by the layer of the body's own object; triggers, casts and
    // overlaps go by the layer of each collider's object.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static void IgnoreLayerCollision(std::string_view layer1, std::string_view layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // The nearest collider along the ray.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, one hit each, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The nearest collider between two points.
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The nearest collider that a sphere moved along the direction touches; colliders the
    // sphere already overlaps at its start are not reported.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the moving sphere touches, one hit each, nearest first. Those it overlaps
    // at its start come first with distance 0, point zero and the normal against the direction.
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into `hits` (cleared first), reusing its storage: no allocation once the
    // buffers are warm, for code that casts every frame. Returns the number of hits.
    static int SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                             std::vector<RaycastHit>& hits, float maxDistance = Infinity,
                             int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider that overlaps the sphere.
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Brings the physics world up to date with transforms moved by hand (queries do it anyway).
    static void SyncTransforms();

    // Bullet's world, for code that builds on Bullet directly (raycast vehicles are actions in
    // it). Bodies and shapes in it belong to the components; do not remove or delete them.
    static btDiscreteDynamicsWorld& bulletWorld();
};

}  // namespace engine
