/*
 * Stores each object's pose relative to its parent and works out world values by recursing up the
 * parent chain, so no world value is cached. Setters given a world value convert it into the
 * parent's space, store the local result and call markChanged, which runs down the subtree.
 * SetParent and the sibling methods edit the parent's child list, whose order is the sibling
 * order.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

// A descendant's world pose depends on this one, so the whole subtree is marked and the cost grows
// with its size. Setting an equal value counts as a change too.
void Transform::markChanged() {
    hasChanged = true;
    ++version_;
    for (Transform* c : children_) c->markChanged();
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    markChanged();
}

void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    markChanged();
}

void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    markChanged();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies scales per axis and ignores rotation: a local (3,1,1) under a parent of (2,1,1) gives
// (6,1,1). Under a rotated child of an unevenly scaled parent this is only an approximation.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    markChanged();
}

void Transform::setRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left; swapping the
    // factors gives a different rotation.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
    markChanged();
}

// Marks the subtree twice, so version_ rises by two for one call.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}

// Scale, then rotation, then offset, then the same in the parent. With scale 2, no rotation and
// position (5,0,0), local (1,0,0) becomes (7,0,0).
Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, outermost parent first: 7 - 5 = 2, and 2 / 2 = 1. An axis with
// zero scale cannot be undone and yields 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 q = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(q.x, localScale_.x), safeDiv(q.y, localScale_.y), safeDiv(q.z, localScale_.z)};
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    Vector3 v = localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformVector(v) : v;
}

void Transform::Translate(const Vector3& delta, bool inWorldSpace) {
    // A local delta is turned by the rotation but not scaled, so its length is in world units
    // either way.
    setPosition(position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

// Multiplying on the left turns about the world axes, on the right about the object's own axes.
void Transform::Rotate(const Vector3& eulerDegrees, bool inWorldSpace) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (inWorldSpace)
        setRotation(r * rotation());
    else
        setLocalRotation(localRotation_ * r);
}

void Transform::Rotate(const Vector3& axis, float angleDeg, bool inWorldSpace) {
    Quaternion r = Quaternion::AngleAxis(angleDeg, axis);
    if (inWorldSpace)
        setRotation(r * rotation());
    else
        setLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDeg) {
    Quaternion r = Quaternion::AngleAxis(angleDeg, axis);
    // Turns the offset from the point, not the position itself: around the origin, (1,0,0) turned
    // 180 degrees about y lands at (-1,0,0).
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
    Vector3 d = worldTarget - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() > 1e-12f) setRotation(Quaternion::LookRotation(d, up));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose and the activity must be read before parent_ changes, since both depend on
    // the old chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * wr).normalized() : wr;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // A zero parent scale leaves the world scale as the local one, rather than 0 as in
        // InverseTransformPoint. Normally world scale 6 under a parent of 2 becomes 3.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    markChanged();
    owner_->hierarchyActivityMayHaveChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes the first matching child at each step and never backtracks: if only the second of two
// children named "a" has a "b", "a/b" gives nullptr. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (!c->owner_->isPendingDestroy() && c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the index refers to the list without this transform: in
    // [a,b,c], moving a to 5 clamps to 2 and gives [b,c,a].
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop needs its own copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace engine
