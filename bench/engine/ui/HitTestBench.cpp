// Cost of laying out a whole interface and of finding the widget under a tap, for menus of
// growing size inside a scene that also holds many objects outside the interface.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// `buttons` buttons with a label each, in panels of 30, and 5,000 objects of the world.
void BuildMenu(int buttons) {
    Scene& s = Engine::get().scene();
    GameObject* canvas = s.CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* panel = nullptr;
    for (int i = 0; i < buttons; ++i) {
        if (i % 30 == 0) {
            panel = s.CreateGameObject("Panel", &canvas->transform());
            panel->AddComponent<RectTransform>()->Stretch();
        }
        GameObject* b = s.CreateGameObject("Button", &panel->transform());
        float x = static_cast<float>((i % 30) * 40), y = static_cast<float>((i / 30) * 60 % 700);
        b->AddComponent<RectTransform>()->Place({0, 0}, {x, y}, {38, 58});
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        GameObject* label = s.CreateGameObject("Label", &b->transform());
        label->AddComponent<RectTransform>()->Stretch();
        label->AddComponent<Text>()->text = "GO";
    }
    for (int i = 0; i < 5000; ++i) s.CreateGameObject("World");
}

void BM_LayoutWholeInterface(benchmark::State& state) {
    EngineFixture fixture;
    BuildMenu(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(CanvasOrder::Layout());
    state.counters["graphics"] = static_cast<double>(state.range(0) * 2);
}
BENCHMARK(BM_LayoutWholeInterface)->Arg(50)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_WidgetUnderATap(benchmark::State& state) {
    EngineFixture fixture;
    BuildMenu(static_cast<int>(state.range(0)));
    int k = 0;
    for (auto _ : state) {
        ++k;
        benchmark::DoNotOptimize(EventSystem::WidgetAt({static_cast<float>(k % 1200), static_cast<float>(k % 700)}));
    }
}
BENCHMARK(BM_WidgetUnderATap)->Arg(50)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
