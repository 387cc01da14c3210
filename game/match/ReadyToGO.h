#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The ready countdown after the match start: four captions of 2 real seconds each with the
// level's intro cameras and the driving controls locked, then the release.
class ReadyToGO : public engine::Component {
public:
    static inline engine::Ref<ReadyToGO> Instance;

    int count = 0;
    std::vector<engine::Ref<engine::GameObject>> TextArray;
    engine::Ref<engine::GameObject> blackImage;

    void Awake() override { Instance = engine::Ref<ReadyToGO>(this); }
    void readyToGo();
    void Counter();

private:
    engine::Task DecrementCount();
    void release();

    engine::Coroutine waiting_;  // the running step's wait; a new countdown stops it
};
