/*
 * Shows the end panel through the base Modal and then has the canvas above it drawn by the main
 * camera. Continue calls the virtual CompleteGame before closing, so a derived class can do its
 * work first.
 */
#include "game/results/EndGameModal.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace {

// The scene's main camera is the object tagged "MainCamera"; its first component is the
// camera the canvas draws with.
engine::Ref<engine::Component> MainCamera() {
    engine::GameObject* cameraObject = engine::CurrentScene().FindWithTag("MainCamera");
    // The emptiness test guards front(), which must not be called on an empty list.
    if (!cameraObject || cameraObject->components().empty()) return {};
    return engine::Ref<engine::Component>(cameraObject->components().front().get());
}

}  // namespace

void EndGameModal::Show() {
    Modal::Show();
    AttachCanvasToMainCamera();
}

void EndGameModal::AttachCanvasToMainCamera() {
    engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    if (!canvas) return;
    // These settings affect everything on the canvas, not just this panel, and are not put back
    // here when it closes.
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = MainCamera();
    canvas->planeDistance = kPlaneDistance;
}

void EndGameModal::SetEndMessage(const std::string& /*message*/) {}

void EndGameModal::setLeadeBoarList(const std::vector<LeaderboardElement>& /*leaderboardElement*/) {}

void EndGameModal::OnContinueClick() {
    CompleteGame();
    CloseModal();
}

void EndGameModal::CompleteGame() {}

void EndGameModal::SetTitleText(const std::string& titleText) {
    if (auto* title = m_TitleTextbox.get()) title->text = titleText;
}
