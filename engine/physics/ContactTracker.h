#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class btCollisionDispatcher;

namespace engine {

class Collider;
class Component;
class GameObject;
struct Collision;

// Turns Bullet's contact manifolds into enter and exit callbacks. After each step it lists
// the pairs of colliders that touch, compares them with the previous step's list, and queues
// an enter for each new pair and an exit for each pair that came apart. A collider that
// leaves the world (switched off, deactivated, destroyed) is forgotten without an exit.
class ContactTracker {
public:
    // Surfaces closer than this count as touching, so that a box resting on the ground does
    // not flicker between touching and not.
    static constexpr float kTouchDistance = 0.01f;

    void Collect(btCollisionDispatcher& dispatcher);
    void Deliver();
    void Forget(const Collider& collider);
    void Clear();

private:
    static constexpr int kMaxPoints = 8;
    struct RawPoint {
        Vector3 point;
        Vector3 normalTowardsFirst;
        float separation;
    };
    // A touching pair, ordered by instance id so that both steps name it the same way.
    struct Touch {
        std::uint64_t firstId = 0, secondId = 0;
        Collider* first = nullptr;
        Collider* second = nullptr;
        bool trigger = false;
        int pointCount = 0;
        std::array<RawPoint, kMaxPoints> points;
    };
    struct Event {
        bool enter = true;
        bool trigger = false;
        Ref<Collider> first, second;
        Vector3 firstVelocity, secondVelocity;
        std::vector<RawPoint> points;
    };

    Touch& touchFor(Collider* a, Collider* b);
    void sortAndMerge();
    void queueChanges();
    void queue(const Touch& touch, bool enter);
    static void deliverTrigger(const Event& e);
    static void deliverCollision(const Event& e);
    static Collision describe(const Event& e, bool forFirst);
    static Vector3 velocityBeforeStep(const Collider& c);
    template <class F>
    static void sendTo(Collider& receiver, F&& call);
    template <class F>
    static void sendToObject(GameObject& object, F& call);

    std::vector<Touch> previous_, current_;
    std::vector<Event> events_;
};

}  // namespace engine
