#include "game/presentation/SelfDeactivator.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/presentation/PoolReturn.h"

void SelfDeactivator::OnEnable() { Invoke(&SelfDeactivator::DeactiveSelf, timeToDecative); }

void SelfDeactivator::OnDisable() {
    // A pooled object may be taken again before this timer would have fired; left pending,
    // it would switch the new use off early. Each enabling starts its own timer.
    CancelInvoke(&SelfDeactivator::DeactiveSelf);
}

void SelfDeactivator::DeactiveSelf() {
    if (isDeactiveByPooling) {
        if (PoolReturn::Return(gameObject())) return;
        engine::Debug::LogWarning("SelfDeactivator: no object pool to take " + gameObject().name +
                                  "; deactivating it instead");
    }
    gameObject().SetActive(false);
}
