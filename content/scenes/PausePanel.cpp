#include "content/scenes/PausePanel.h"

#include "content/scenes/PauseControl.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/results/PauseMenuManager.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Ref;
using namespace content::ui;

// Over the HUD and the results, under the loading screen.
constexpr int kPauseCanvasOrder = 45;
const Color kAmber{1.0f, 0.78f, 0.2f, 1};

template <class Method>
void Bind(engine::Button* button, PauseMenuManager* menu, Method method) {
    button->onClick.Subscribe([ref = Ref<PauseMenuManager>(menu), method] {
        if (PauseMenuManager* m = ref.get()) (m->*method)();
    });
}
}  // namespace

void BuildPausePanel(engine::Scene& scene) {
    GameObject* canvas = Canvas(scene, "Pause Canvas", kPauseCanvasOrder);
    auto* control = canvas->AddComponent<PauseControl>();

    GameObject* panel = Fill(canvas->transform(), "PausePanel");
    panel->AddComponent<engine::Image>()->color = Color(0.02f, 0.02f, 0.04f, 0.72f);
    auto* menu = panel->AddComponent<PauseMenuManager>();
    Panel(panel->transform(), "Box", Color(0.08f, 0.08f, 0.11f, 0.95f), kCentre, {0, 0}, {520, 420});
    Label(panel->transform(), "Title", "PAUSED", 64, kAmber, kCentre, {0, 140}, {500, 90});
    Bind(ButtonWithLabel(panel->transform(), "ResumeButton", "RESUME", kCentre, {0, 40}, {380, 72}), menu,
         &PauseMenuManager::Resume);
    engine::Button* retry = ButtonWithLabel(panel->transform(), "RetryButton", "RETRY", kCentre, {0, -50}, {380, 72});
    Bind(retry, menu, &PauseMenuManager::Retry);
    engine::Button* leave = ButtonWithLabel(panel->transform(), "ContinueButton", "LEAVE MATCH", kCentre, {0, -140}, {380, 72});
    Bind(leave, menu, &PauseMenuManager::Continue);
    panel->SetActive(false);
    control->panel = Ref<GameObject>(panel);
    control->retryButton = Ref<GameObject>(&retry->gameObject());
    control->leaveButton = Ref<GameObject>(&leave->gameObject());

    // the HUD's pause button, under the lap and position
    engine::Button* pause = ButtonWithLabel(canvas->transform(), "PauseButton", "II", kTopLeft, {20, -142}, {72, 56});
    pause->onClick.Subscribe([ref = Ref<PauseControl>(control)] {
        if (PauseControl* c = ref.get()) c->Open();
    });
}

}  // namespace content
