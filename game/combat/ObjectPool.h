#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Ready-made copies of the scene's projectile and effect templates, so that firing and hit
// effects reuse objects instead of building new ones. Templates are named as the engine's
// templates are registered ("Missile", "Bullet", "Explosion", "Explosion2",
// "ExplosionController"); every copy carries exactly its template's name, which is how it
// finds its way back to its free list.
class ObjectPool : public engine::Component {
public:
    // The pool of the current scene.
    static inline engine::Ref<ObjectPool> instance;

    std::vector<std::string> objectTemplates;                           // template names
    std::vector<std::vector<engine::Ref<engine::GameObject>>> pooledObjects;  // free copies, per template
    std::vector<int> amountToBuffer;                                    // copies made in advance, per template
    int defaultBufferAmount = 3;                                        // for templates past amountToBuffer
    engine::Ref<engine::GameObject> containerObject;                    // parent of the free copies

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A copy of the named template, active and without a parent: a free one if there is one,
    // otherwise a new one (or nothing when `onlyPooled`). Nothing for an unknown name.
    engine::GameObject* GetObjectForType(const std::string& objectType, bool onlyPooled);
    // The same, but a free copy comes back inactive: the caller sets it up and activates it.
    engine::GameObject* GetObjectForType2(const std::string& objectType, bool onlyPooled);
    // Takes a copy back: switched off, under the container, at the end of its free list. An
    // object that matches no template, or is already free, is left alone.
    void PoolObject(engine::GameObject* obj);

    // Free copies of a template right now (0 for an unknown name).
    int freeCount(const std::string& objectType) const;

private:
    int templateIndex(const std::string& name) const;
    void ensureContainer();
    void ensureLists();
    engine::GameObject* take(const std::string& objectType, bool onlyPooled, bool activate);
    engine::GameObject* makeCopy(int index);
};
