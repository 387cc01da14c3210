/*
 * Keeps a static stack of enabled back buttons, joined on enable and left on disable, and lets the
 * back key click the last one. The process-start callback empties the stack, because it outlives
 * any single button.
 */
#include "game/menus/BackButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/ProcessStart.h"
#include "game/menus/BackKey.h"

namespace {
const bool registered = [] {
    ProcessStart::Register([] { BackButton::s_buttonStack.clear(); });
    return true;
}();
}  // namespace

void BackButton::OnEnable() {
    (void)registered;
    m_BackButton = engine::Ref<engine::Button>(gameObject().GetComponent<engine::Button>());
    s_buttonStack.emplace_back(this);
}

void BackButton::OnDisable() {
    std::erase_if(s_buttonStack, [this](const engine::Ref<BackButton>& b) { return !b || b.get() == this; });
}

void BackButton::Update() {
    std::erase_if(s_buttonStack, [](const engine::Ref<BackButton>& b) { return !b; });
    if (!BackKeyDown() || s_buttonStack.empty() || s_buttonStack.back().get() != this) return;
    // Back buttons update one after another in a frame: if the click closes this panel, the one
    // below becomes last and would otherwise take the same press.
    if (handledFrame_ == engine::Time::frameCount()) return;
    engine::Button* button = m_BackButton.get();
    if (!button || !button->interactable || !button->enabled()) return;
    handledFrame_ = engine::Time::frameCount();
    OnBackPressed();
}

void BackButton::OnBackPressed() {
    if (auto* button = m_BackButton.get()) button->onClick.Invoke();
}
