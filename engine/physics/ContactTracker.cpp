/*
 * Collect reads the manifolds into current_, sorts and merges that list, and walks it against
 * previous_ to fill events_; Deliver later sends those events to components. The two lists hold
 * raw collider pointers, so a collider must be passed to Forget before it goes away, while queued
 * events hold Ref handles that are tested at delivery. Keeping collection apart from delivery
 * means that no callback runs while the manifolds are being read.
 */
#include "engine/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Orders pairs by first id, then second: (1, 9) comes before (2, 3). Sorting and comparing the
// lists must both use this order.
bool before(std::uint64_t a1, std::uint64_t a2, std::uint64_t b1, std::uint64_t b2) {
    return a1 < b1 || (a1 == b1 && a2 < b2);
}
}  // namespace

// What the collisions compare: each body's velocity before the step resolved the contact.
Vector3 ContactTracker::velocityBeforeStep(const Collider& c) {
    // A collider without an enabled body counts as standing still.
    Rigidbody* body = c.attachedRigidbody();
    return body ? body->velocityBeforeStep_ : Vector3::zero();
}

// --- finding the touching pairs --------------------------------------------------------------

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    current_.clear();
    Touch* last = nullptr;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        if (!PhysicsWorld::IsOurs(object0) || !PhysicsWorld::IsOurs(object1)) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // A manifold can hold points whose surfaces are still apart, so its existence alone
            // does not prove a touch.
            if (point.getDistance() > kTouchDistance) continue;
            Collider* c0 = PhysicsWorld::ColliderOf(object0, point.m_index0);
            Collider* c1 = PhysicsWorld::ColliderOf(object1, point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Successive points mostly belong to the same pair, so the last one is tried first.
            // Both orders are compared because touchFor may have swapped the colliders. Adding to
            // current_ can move its elements, which is why last is replaced by the reference just
            // returned.
            if (!last || !((last->first == c0 && last->second == c1) || (last->first == c1 && last->second == c0)))
                last = &touchFor(c0, c1);
            // The pair itself is already recorded; a trigger needs no points, and a solid pair
            // drops those beyond kMaxPoints.
            if (last->trigger || last->pointCount == kMaxPoints) continue;
            // Bullet's normal lies on object 1 and points towards object 0.
            btVector3 normal = last->first == c0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            last->points[static_cast<size_t>(last->pointCount++)] = {
                FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f), FromBullet(normal),
                point.getDistance()};
        }
    }
    sortAndMerge();
    queueChanges();
    // The list just built becomes the baseline for the next step, and the old one's storage is
    // reused.
    previous_.swap(current_);
}

// Looks back over at most four entries to stay cheap, so a pair may be added twice; sortAndMerge
// joins such duplicates.
ContactTracker::Touch& ContactTracker::touchFor(Collider* a, Collider* b) {
    if (b->instanceId() < a->instanceId()) std::swap(a, b);
    // A pair can come from several manifolds (one per compound part), mostly one after another.
    for (auto it = current_.rbegin(); it != current_.rend() && it - current_.rbegin() < 4; ++it)
        if (it->first == a && it->second == b) return *it;
    Touch& t = current_.emplace_back();
    t.firstId = a->instanceId();
    t.secondId = b->instanceId();
    t.first = a;
    t.second = b;
    t.trigger = a->isTrigger() || b->isTrigger();
    return t;
}

// Sorting puts duplicates side by side, and the loop then compacts the list in place: (1,2),
// (1,5), (1,2) ends as (1,2), (1,5). Points of a duplicate are appended until the kept entry is
// full.
void ContactTracker::sortAndMerge() {
    std::sort(current_.begin(), current_.end(), [](const Touch& x, const Touch& y) {
        return before(x.firstId, x.secondId, y.firstId, y.secondId);
    });
    size_t kept = 0;
    for (size_t i = 0; i < current_.size(); ++i) {
        if (kept > 0 && current_[kept - 1].firstId == current_[i].firstId &&
            current_[kept - 1].secondId == current_[i].secondId) {
            Touch& into = current_[kept - 1];
            for (int p = 0; p < current_[i].pointCount && into.pointCount < kMaxPoints; ++p)
                into.points[static_cast<size_t>(into.pointCount++)] = current_[i].points[static_cast<size_t>(p)];
            continue;
        }
        if (kept != i) current_[kept] = current_[i];
        ++kept;
    }
    current_.resize(kept);
}

// Walks both lists in step, which needs them sorted and free of duplicates. With current (1,2),
// (3,4) and previous (1,2), (2,5), the first pair matches and is silent, (2,5) queues an exit and
// (3,4) an enter.
void ContactTracker::queueChanges() {
    size_t i = 0, j = 0;
    while (i < current_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < current_.size() && before(current_[i].firstId, current_[i].secondId,
                                                                     previous_[j].firstId, previous_[j].secondId))) {
            queue(current_[i++], true);
        } else if (i == current_.size() || before(previous_[j].firstId, previous_[j].secondId, current_[i].firstId,
                                                  current_[i].secondId)) {
            queue(previous_[j++], false);
        } else {
            ++i;
            ++j;
        }
    }
}

void ContactTracker::queue(const Touch& touch, bool enter) {
    Event& e = events_.emplace_back();
    e.enter = enter;
    e.trigger = touch.trigger;
    e.first = Ref<Collider>(touch.first);
    e.second = Ref<Collider>(touch.second);
    // Velocities and points are captured now, because bodies may have changed by delivery. Exits
    // and triggers keep zero velocities and no points.
    if (enter && !touch.trigger) {
        e.firstVelocity = velocityBeforeStep(*touch.first);
        e.secondVelocity = velocityBeforeStep(*touch.second);
        e.points.assign(touch.points.begin(), touch.points.begin() + touch.pointCount);
    }
}

// Dropping the pairs from previous_ keeps queueChanges from reading a stale pointer. Erasing
// preserves the order, so the list stays sorted.
void ContactTracker::Forget(const Collider& collider) {
    std::uint64_t id = collider.instanceId();
    std::erase_if(previous_, [id](const Touch& t) { return t.firstId == id || t.secondId == id; });
}

void ContactTracker::Clear() {
    previous_.clear();
    current_.clear();
    events_.clear();
}

// --- sending the callbacks -------------------------------------------------------------------

void ContactTracker::Deliver() {
    // The queue is moved out first, so a callback that leads to Clear or Collect cannot disturb
    // this loop.
    auto events = std::move(events_);
    events_.clear();
    for (const Event& e : events) {
        // An earlier callback may have removed one side, and then neither side is told.
        if (!e.first || !e.second) continue;
        if (e.trigger)
            deliverTrigger(e);
        else
            deliverCollision(e);
    }
}

void ContactTracker::deliverTrigger(const Event& e) {
    Collider& first = *e.first.get();
    Collider& second = *e.second.get();
    if (e.enter) {
        sendTo(first, [&](Component& c) { c.OnTriggerEnter(second); });
        sendTo(second, [&](Component& c) { c.OnTriggerEnter(first); });
    } else {
        sendTo(first, [&](Component& c) { c.OnTriggerExit(second); });
        sendTo(second, [&](Component& c) { c.OnTriggerExit(first); });
    }
}

void ContactTracker::deliverCollision(const Event& e) {
    // Both views are built before any callback runs, so what the first receiver changes does not
    // alter the second's data.
    Collision forFirst = describe(e, true);
    Collision forSecond = describe(e, false);
    if (e.enter) {
        sendTo(*e.first.get(), [&](Component& c) { c.OnCollisionEnter(forFirst); });
        sendTo(*e.second.get(), [&](Component& c) { c.OnCollisionEnter(forSecond); });
    } else {
        sendTo(*e.first.get(), [&](Component& c) { c.OnCollisionExit(forFirst); });
        sendTo(*e.second.get(), [&](Component& c) { c.OnCollisionExit(forSecond); });
    }
}

Collision ContactTracker::describe(const Event& e, bool forFirst) {
    Collider* self = forFirst ? e.first.get() : e.second.get();
    Collider* other = forFirst ? e.second.get() : e.first.get();
    Collision c;
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other->gameObject();
    c.transform = &c.gameObject->transform();
    // Other minus self: if the first falls at (0, -5, 0) onto scenery, it receives (0, 5, 0) and
    // the scenery (0, -5, 0).
    c.relativeVelocity = forFirst ? e.secondVelocity - e.firstVelocity : e.firstVelocity - e.secondVelocity;
    c.contacts.reserve(e.points.size());
    for (const RawPoint& p : e.points)
        c.contacts.push_back({p.point, forFirst ? p.normalTowardsFirst : -p.normalTowardsFirst, p.separation, self,
                              other});
    return c;
}

// The collider's own object hears of it, and so does its rigid body's object further up.
template <class F>
void ContactTracker::sendTo(Collider& receiver, F&& call) {
    GameObject& own = receiver.gameObject();
    sendToObject(own, call);
    // Skips a body on the same object, which would otherwise hear the event twice. The body is
    // looked up after the first round of callbacks, so changes made there count.
    if (Rigidbody* body = receiver.attachedRigidbody(); body && &body->gameObject() != &own)
        sendToObject(body->gameObject(), call);
}

// Every component hears it, switched on or not, so that a script can switch itself on in
// response; inactive objects and those being destroyed hear nothing.
template <class F>
void ContactTracker::sendToObject(GameObject& object, F& call) {
    if (object.isPendingDestroy() || !object.activeInHierarchy()) return;
    auto components = object.components();  // a callback may add or remove components
    // The flag is read just before each call, so a component destroyed by an earlier callback is
    // skipped.
    for (const auto& component : components)
        if (!component->isPendingDestroy()) call(*component);
}

}  // namespace engine
