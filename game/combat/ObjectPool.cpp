#include "game/combat/ObjectPool.h"

#include <algorithm>

#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "game/presentation/PoolReturn.h"

void ObjectPool::Awake() {
    instance = engine::Ref<ObjectPool>(this);
    // Timed effects (SelfDeactivator) hand their objects back through here.
    PoolReturn::Install([this](engine::GameObject& o) { PoolObject(&o); }, this);
}

void ObjectPool::OnDestroy() {
    PoolReturn::Uninstall(this);
    if (instance.get() == this) instance.reset();
}

void ObjectPool::Start() {
    ensureContainer();
    ensureLists();
    for (size_t i = 0; i < objectTemplates.size(); ++i) {
        int amount = i < amountToBuffer.size() ? amountToBuffer[i] : defaultBufferAmount;
        // Room for every copy made in advance and as many again made on demand, so that
        // returning copies does not grow the list during a match.
        pooledObjects[i].reserve(static_cast<size_t>(std::max(amount, 0)) * 2 + 8);
        for (int n = 0; n < amount; ++n)
            if (engine::GameObject* copy = makeCopy(static_cast<int>(i))) PoolObject(copy);
    }
}

engine::GameObject* ObjectPool::GetObjectForType(const std::string& objectType, bool onlyPooled) {
    return take(objectType, onlyPooled, true);
}

engine::GameObject* ObjectPool::GetObjectForType2(const std::string& objectType, bool onlyPooled) {
    return take(objectType, onlyPooled, false);
}

engine::GameObject* ObjectPool::take(const std::string& objectType, bool onlyPooled, bool activate) {
    int index = templateIndex(objectType);
    if (index < 0) return nullptr;
    ensureLists();
    auto& free = pooledObjects[static_cast<size_t>(index)];
    // A free copy that scene code destroyed behind the pool's back is dropped here.
    while (!free.empty() && !free.front().usable()) free.erase(free.begin());
    if (free.empty()) return onlyPooled ? nullptr : makeCopy(index);

    engine::GameObject* obj = free.front().get();
    free.erase(free.begin());
    obj->transform().SetParent(nullptr);
    if (activate) obj->SetActive(true);
    return obj;
}

void ObjectPool::PoolObject(engine::GameObject* obj) {
    if (!obj || obj->isPendingDestroy()) return;
    int index = templateIndex(obj->name);
    if (index < 0) return;
    ensureContainer();
    ensureLists();
    engine::Transform* container = containerObject ? &containerObject->transform() : nullptr;
    // Returned twice (a hit and a timer in the same frame): it must not be handed out twice.
    if (container && obj->transform().parent() == container && !obj->activeSelf()) return;
    obj->SetActive(false);
    obj->transform().SetParent(container);
    pooledObjects[static_cast<size_t>(index)].push_back(engine::Ref<engine::GameObject>(obj));
}

int ObjectPool::freeCount(const std::string& objectType) const {
    int index = templateIndex(objectType);
    if (index < 0 || static_cast<size_t>(index) >= pooledObjects.size()) return 0;
    const auto& free = pooledObjects[static_cast<size_t>(index)];
    return static_cast<int>(std::count_if(free.begin(), free.end(), [](const auto& r) { return r.usable(); }));
}

int ObjectPool::templateIndex(const std::string& name) const {
    for (size_t i = 0; i < objectTemplates.size(); ++i)
        if (objectTemplates[i] == name) return static_cast<int>(i);
    return -1;
}

void ObjectPool::ensureContainer() {
    if (containerObject.usable()) return;
    containerObject = engine::Ref<engine::GameObject>(gameObject().scene().CreateGameObject("ObjectPool"));
}

void ObjectPool::ensureLists() {
    if (pooledObjects.size() < objectTemplates.size()) pooledObjects.resize(objectTemplates.size());
}

engine::GameObject* ObjectPool::makeCopy(int index) {
    const std::string& name = objectTemplates[static_cast<size_t>(index)];
    engine::GameObject* copy = engine::Prefabs::Instantiate(name);  // logs a missing template
    if (copy) copy->name = name;
    return copy;
}
