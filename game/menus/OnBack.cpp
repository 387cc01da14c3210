/*
 * Switches the object opposite to this component's own enabled state, tolerating a missing one,
 * and polls the back key every frame.
 */
#include "game/menus/OnBack.h"

#include "engine/core/Application.h"
#include "game/menus/BackKey.h"

void OnBack::OnEnable() {
    if (auto* o = back.get()) o->SetActive(false);
}

void OnBack::OnDisable() {
    if (auto* o = back.get()) o->SetActive(true);
}

void OnBack::Update() {
    if (BackKeyDown()) engine::Application::Quit();
}
