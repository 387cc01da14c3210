/*
 * Keeps the list of game objects and drives their components from first wake to destruction. An
 * attached component is woken at once or, inside a construction scope, when the scope closes; it
 * then queues for RunStarts, which calls Start and puts it in the per-frame lists. Destroy without
 * a delay marks and queues its target, and ProcessDestroys later runs the final callbacks and lets
 * go of the objects. Callbacks can re-enter the scene, so state flags are set before they run, and
 * lists are moved out, copied or read by index.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

Scene::~Scene() {
    // Objects go without callbacks: the process (or test) is ending.
    objects_.clear();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto o = std::make_shared<GameObject>(*this, std::move(name));
    // Must equal the object's position in objects_, because destroyTreeNow uses it to clear the
    // entry without a search.
    o->sceneIndex_ = objects_.size();
    objects_.push_back(o);
    if (parent) o->transform().SetParent(parent, false);
    return o.get();
}

// Returns the first match in creation order. Entries can be null between a destruction and the
// clean-up in ProcessDestroys, hence the test on o.
GameObject* Scene::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o && !o->isPendingDestroy() && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o && !o->isPendingDestroy() && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->isPendingDestroy() && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->isPendingDestroy() && !o->transform().parent()) out.push_back(o.get());
    return out;
}

size_t Scene::objectCount() const {
    size_t n = 0;
    for (auto& o : objects_) n += o && !o->isPendingDestroy();
    return n;
}

// --- life cycle -------------------------------------------------------------------------

void Scene::onComponentAttached(Component& c) {
    // The pendingWake_ flag keeps wake and componentEnabledChanged away from the component until
    // EndConstruction clears it.
    if (constructing()) {
        c.pendingWake_ = true;
        toWake_.push_back(Ref<Component>(&c));
    } else {
        wake(c);
    }
}

void Scene::EndConstruction() {
    // Scopes nest: going from depth 2 to 1 wakes nothing, going from 1 to 0 wakes the whole list.
    // A call with no open scope does nothing.
    if (constructionDepth_ == 0 || --constructionDepth_ > 0) return;
    auto list = std::move(toWake_);
    toWake_.clear();
    // The flags of the whole list are cleared before the first wake, so an Awake that switches on
    // a later component takes effect right away. When the second loop reaches that component, wake
    // finds it awoken and live and does nothing more.
    for (auto& r : list)
        if (auto* c = r.get()) c->pendingWake_ = false;
    for (auto& r : list)
        if (auto* c = r.get()) wake(*c);
}

// Can be called repeatedly: Awake runs only if awoken_ is unset, OnEnable only if live_ is unset.
// A component on an inactive object gets neither, and activateTree calls wake again once the
// object is active.
void Scene::wake(Component& c) {
    if (c.pendingWake_ || c.pendingDestroy_) return;
    GameObject& o = *c.owner_;
    if (!o.activeInHierarchy() || o.isPendingDestroy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Tested again because Awake may have disabled or destroyed the component or switched its
    // object off.
    if (c.enabled_ && !c.live_ && !c.isPendingDestroy() && o.activeInHierarchy()) enableLive(c);
}

void Scene::enableLive(Component& c) {
    // Set before OnEnable, so that a component disabling itself in there is seen as live and goes
    // through disableLive.
    c.live_ = true;
    c.OnEnable();
    if (!c.live_ || c.dying_) return;  // disabled or destroyed itself
    // A component that has not started joins the per-frame lists in RunStarts, so no update
    // reaches it before Start. One that was started earlier and is switched on again joins
    // directly.
    if (!c.started_) {
        startQueue_.push_back(Ref<Component>(&c));
    } else {
        if (c.hasUpdate_) addSlot(updates_, c.updateSlot_, &c);
        if (c.hasFixedUpdate_) addSlot(fixedUpdates_, c.fixedSlot_, &c);
        if (c.hasLateUpdate_) addSlot(lateUpdates_, c.lateSlot_, &c);
    }
}

void Scene::stopUpdates(Component& c) {
    // Marked for destruction: it leaves the per-frame lists now and is destroyed at frame end.
    c.dying_ = true;
    removeSlot(updates_, c.updateSlot_);
    removeSlot(fixedUpdates_, c.fixedSlot_);
    removeSlot(lateUpdates_, c.lateSlot_);
}

void Scene::disableLive(Component& c) {
    // The component counts as off and has left the lists before OnDisable runs, so code called
    // from there cannot disable it a second time.
    c.live_ = false;
    removeSlot(updates_, c.updateSlot_);
    removeSlot(fixedUpdates_, c.fixedSlot_);
    removeSlot(lateUpdates_, c.lateSlot_);
    c.OnDisable();
}

void Scene::componentEnabledChanged(Component& c) {
    // During construction only enabled_ matters; wake reads it when the scope closes.
    if (c.pendingWake_) return;
    if (c.enabled_) {
        wake(c);
    } else if (c.live_) {
        disableLive(c);
    }
}

// Both walks go by index rather than over copies: pooled objects are switched on and off many
// times a second, and a callback may add components or children as it runs (those added at the
// end are visited too; the list is re-read each step).
void Scene::activateTree(GameObject& o) {
    if (!o.activeInHierarchy() || o.isPendingDestroy()) return;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        // A wake callback may switch the object off, and then the remaining components must not be
        // woken.
        if (!o.activeInHierarchy()) return;
        // Holds the component alive through its own callbacks even if the list lets go of it
        // meanwhile.
        std::shared_ptr<Component> keep = o.components_[i];
        wake(*keep);
    }
    const auto& children = o.transform().children();
    for (size_t i = 0; i < children.size();) {
        Transform* t = children[i];
        if (t->gameObject().activeSelf_) activateTree(t->gameObject());
        // a child that detached itself while waking (to fly free, say) has been replaced at
        // this index by its next sibling, which is still to be visited
        if (i < children.size() && children[i] == t) ++i;
    }
}

void Scene::deactivateTree(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        std::shared_ptr<Component> keep = o.components_[i];
        if (keep->live_) disableLive(*keep);
        // Done for components that were not live too, as those may also have coroutines.
        stopCoroutinesOf(*keep);
    }
    const auto& children = o.transform().children();
    for (size_t i = 0; i < children.size();) {
        Transform* t = children[i];
        // Children that are switched off themselves are skipped, since wake turns components on
        // only where the object is active in the hierarchy.
        if (t->gameObject().activeSelf_) deactivateTree(t->gameObject());
        if (i < children.size() && children[i] == t) ++i;
    }
}

void Scene::stopCoroutinesOf(Component& c) { c.StopAllCoroutines(); }

// --- per-frame lists -------------------------------------------------------------------

void Scene::addSlot(UpdateList& list, int& slot, Component* c) {
    // A slot of 0 or more means the component is already in the list, so joining twice is
    // harmless. RunStarts relies on this when Start has disabled and re-enabled its own component.
    if (slot >= 0) return;
    slot = static_cast<int>(list.items.size());
    list.items.push_back(c);
}

void Scene::removeSlot(UpdateList& list, int& slot) {
    if (slot < 0) return;
    // The entry is emptied rather than erased: the slots of the others stay valid, and a run in
    // progress skips it without shifting.
    list.items[static_cast<size_t>(slot)] = nullptr;
    list.holes = true;
    slot = -1;
}

// Closes the holes and keeps the order. For items A, null, C, C moves to index 1, its slot becomes
// 1 and the size 2. The member pointer picks the slot field that belongs to this list, so the two
// must match.
void Scene::compact(UpdateList& list, int Component::*slot) {
    size_t w = 0;
    for (size_t r = 0; r < list.items.size(); ++r) {
        Component* c = list.items[r];
        if (!c) continue;
        c->*slot = static_cast<int>(w);
        list.items[w++] = c;
    }
    list.items.resize(w);
    list.holes = false;
}

// Reads by index because a call may append to items and move its storage. Holes are closed only
// after the loop, as closing them earlier would shift entries not yet visited.
template <class F>
void Scene::runList(UpdateList& list, int Component::*slot, F&& call) {
    // Components that join during the run wait for the next one.
    size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list.items[i];
        if (c) call(*c);
    }
    if (list.holes) compact(list, slot);
}

void Scene::RunFixedUpdates() {
    runList(fixedUpdates_, &Component::fixedSlot_, [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunStarts() {
    while (!startQueue_.empty()) {
        // The queue is moved out first, since a Start can enable components and so add to
        // startQueue_.
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& r : queue) {
            Component* c = r.get();
            // A component switched off and on before its Start is queued twice; started_ drops the
            // second entry. One that is off now is dropped as well, and enableLive queues it again
            // when it comes back.
            if (!c || c->started_ || !c->live_ || c->dying_) continue;
            c->started_ = true;
            c->Start();
            // Start may have disabled or destroyed its own component, which must then stay out of
            // the lists.
            if (!c->live_ || c->dying_) continue;
            if (c->hasUpdate_) addSlot(updates_, c->updateSlot_, c);
            if (c->hasFixedUpdate_) addSlot(fixedUpdates_, c->fixedSlot_, c);
            if (c->hasLateUpdate_) addSlot(lateUpdates_, c->lateSlot_, c);
        }
        // Components enabled by a Start wait for the next frame, like any other newcomer.
        break;
    }
}

void Scene::RunUpdates() {
    runList(updates_, &Component::updateSlot_, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdates() {
    runList(lateUpdates_, &Component::lateSlot_, [](Component& c) { c.LateUpdate(); });
}

// --- destruction -----------------------------------------------------------------------

void Scene::markTree(GameObject& o) {
    // Marks the whole subtree at once, so queries skip the children as well and none of their
    // components gets another update this frame.
    o.pendingDestroy_ = true;
    for (auto& c : o.components_) stopUpdates(*c);
    for (Transform* t : o.transform().children()) markTree(t->gameObject());
}

void Scene::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->isPendingDestroy()) return;
    if (delay > 0) {
        // A weak handle: if the object is gone when the delay ends, the inner Destroy gets nullptr
        // and returns. The empty key matches no other key, so a comparison by method cannot pick
        // this entry.
        Ref<GameObject> target(obj);
        Engine::get().scheduler().Schedule(obj->weak_from_this(), {}, [this, target] { Destroy(target.get(), 0); },
                                           Time::timeAsDouble() + delay, 0, false);
        return;
    }
    markTree(*obj);
    // Only the top object is queued; destroyTreeNow reaches its children.
    destroyObjects_.push_back(Ref<GameObject>(obj));
}

void Scene::Destroy(Component* comp, float delay) {
    if (!comp || comp->isPendingDestroy()) return;
    if (delay > 0) {
        Ref<Component> target(comp);
        Engine::get().scheduler().Schedule(comp->weak_from_this(), {}, [this, target] { Destroy(target.get(), 0); },
                                           Time::timeAsDouble() + delay, 0, false);
        return;
    }
    comp->pendingDestroy_ = true;
    // The component stays live_ here, so OnDisable still comes in destroyComponentNow.
    stopUpdates(*comp);
    destroyComponents_.push_back(Ref<Component>(comp));
}

void Scene::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Unload looks at root objects only, so the flag goes on the topmost ancestor and its whole
    // tree is kept.
    obj->transform().root().gameObject().persistent_ = true;
}

void Scene::destroyComponentNow(Component& c) {
    // Erasing from the owner's list below may drop the last other reference, so this one keeps c
    // valid to the end.
    auto keep = c.shared_from_this();
    if (c.live_) disableLive(c);
    stopCoroutinesOf(c);
    c.CancelInvoke();
    // OnDestroy goes only to components that had Awake. Clearing the flag first prevents a second
    // call.
    if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
    auto& list = c.owner_->components_;
    std::erase_if(list, [&](const auto& p) { return p.get() == &c; });
}

void Scene::destroyTreeNow(GameObject& o) {
    auto keep = o.shared_from_this();
    o.pendingDestroy_ = true;
    // Copied because each destroyed child erases itself from this object's child list. Children go
    // before their parent.
    auto children = o.transform().children();
    for (Transform* t : children) destroyTreeNow(t->gameObject());
    auto comps = o.components_;
    // Each component of the object is disabled before the first OnDestroy, so no OnDestroy meets a
    // sibling that is still live.
    for (auto& c : comps) {
        if (c->live_) disableLive(*c);
        stopCoroutinesOf(*c);
        c->CancelInvoke();
    }
    for (auto& c : comps)
        if (c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
    // The parent may survive, and its list holds plain pointers, so the entry must go before the
    // object does.
    if (Transform* p = o.transform().parent()) {
        auto& sib = const_cast<std::vector<Transform*>&>(p->children());
        std::erase(sib, &o.transform());
    }
    if (o.sceneIndex_ < objects_.size() && objects_[o.sceneIndex_].get() == &o) {
        // Emptied, not erased, so the sceneIndex_ of the other objects stays right until
        // ProcessDestroys closes the gaps and renumbers.
        objects_[o.sceneIndex_].reset();
        objectsDirty_ = true;
    }
}

void Scene::ProcessDestroys() {
    // Callbacks may destroy more, so it repeats until both queues are empty. Each queue is moved
    // out before its pass, and targets that went with an earlier one read as null and are skipped.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps)
            if (auto* c = r.get()) destroyComponentNow(*c);
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objs)
            if (auto* o = r.get()) destroyTreeNow(*o);
    }
    if (objectsDirty_) {
        std::erase_if(objects_, [](const auto& p) { return !p; });
        for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = i;
        objectsDirty_ = false;
    }
}

void Scene::Unload(const std::string& nextSceneName) {
    // Roots already marked are missing from RootObjects but are in the queue, so ProcessDestroys
    // takes them too.
    for (GameObject* root : RootObjects())
        if (!root->persistent_) Destroy(root);
    ProcessDestroys();
    name_ = nextSceneName;
}

void Scene::Clear() {
    // Unload spares persistent roots, so the flag is taken off first.
    for (auto& o : objects_)
        if (o) o->persistent_ = false;
    Unload("");
    // Drops what the final callbacks may have created during Unload. The update lists hold raw
    // pointers and must be emptied along with it.
    objects_.clear();
    updates_ = {};
    fixedUpdates_ = {};
    lateUpdates_ = {};
    startQueue_.clear();
    toWake_.clear();
    constructionDepth_ = 0;
}

}  // namespace engine
