/*
 * Shows or hides one announcement by switching the whole panel object on and off, with missing
 * labels passed over.
 */
#include "game/results/AnnouncerModal.h"

#include "engine/core/GameObject.h"

void AnnouncerModal::Awake() {
    // Comes first because it decides whether this instance stays.
    Singleton<AnnouncerModal>::Awake();
    if (isPendingDestroy()) return;  // a second announcer removes itself
    gameObject().SetActive(false);
}

void AnnouncerModal::Show(const std::string& heading, const std::string& body) {
    gameObject().SetActive(true);
    if (auto* label = m_Body.get()) label->text = body;
    if (auto* label = m_Heading.get()) label->text = heading;
}

void AnnouncerModal::Hide() { gameObject().SetActive(false); }
