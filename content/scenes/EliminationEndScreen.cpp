/*
 * Builds the end screen switched off on the canvas and hands its parts to the elimination
 * controller through references. The win and lose views start off as well, so showing the screen
 * alone reveals neither; one of them has to be switched on too. The Continue button calls back
 * into the same controller.
 */
#include "content/scenes/EliminationEndScreen.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/match/EliminationModeController.h"
#include "game/results/EndGameCountDown.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using namespace content::ui;

void BuildEliminationEndScreen(engine::Transform& canvas, EliminationModeController& panel) {
    const Color amber{1.0f, 0.78f, 0.2f, 1};
    GameObject* screen = Element(canvas, "LastManEndScreen", kCentre, {0, 0}, {900, 520});
    Panel(screen->transform(), "Back", Color(0.03f, 0.03f, 0.05f, 0.9f), kCentre, {0, 0}, {900, 520});
    GameObject* win = Element(screen->transform(), "WinUI", kTop, {0, -30}, {860, 200});
    Label(win->transform(), "Title", "LAST TRUCK STANDING", 56, amber, kTop, {0, 0}, {860, 80});
    Label(win->transform(), "Rewards", "+400 GOLD   +300 XP   + CASH BONUS", 32, Color::white(), kTop, {0, -100}, {860, 50});
    win->SetActive(false);
    // Has the same anchor, offset and size as the win view, so the two would overlap if both were
    // on.
    GameObject* lost = Element(screen->transform(), "LostUI", kTop, {0, -30}, {860, 200});
    Label(lost->transform(), "Title", "ELIMINATED", 56, Color(0.9f, 0.25f, 0.2f, 1), kTop, {0, 0}, {860, 80});
    lost->SetActive(false);
    auto* countDown = Element(screen->transform(), "CountDown", kBottom, {0, 120}, {400, 50})->AddComponent<EndGameCountDown>();
    // The countdown and the text it writes to sit on the same object, so hiding that object hides
    // both.
    countDown->m_CountDown = Ref<engine::Text>(countDown->gameObject().AddComponent<engine::Text>());
    // The click handler holds a Ref rather than a bare pointer, so a click after the controller is
    // gone does nothing.
    Ref<EliminationModeController> self(&panel);
    ButtonWithLabel(screen->transform(), "Continue", "CONTINUE", kBottom, {0, 30}, {280, 76})->onClick.Subscribe([self] {
        if (self) self->FinishedCountDown();
    });
    panel.winUI = Ref<GameObject>(win);
    panel.lostUI = Ref<GameObject>(lost);
    panel.m_CountDown = Ref<EndGameCountDown>(countDown);
    panel.endGameMenu = Ref<GameObject>(screen);
    // Switching off the parent hides the backdrop, countdown and button together without touching
    // their own active states.
    screen->SetActive(false);
}

}  // namespace content
