/*
 * Shows and hides a message popup whose close control is held back by a timer that each new
 * message restarts.
 */
#include "game/lobby/MultiInfoPanel.h"

#include "engine/ui/Text.h"

void MultiInfoPanel::ShowMessage(const std::string& msg) {
    if (msgTextView) msgTextView->text = msg;
    gameObject().SetActive(true);
    // Drops an earlier message's timer, which would bring the close control up too soon for this
    // one.
    CancelInvoke();
    if (cancelBtn) cancelBtn->SetActive(false);
    Invoke(&MultiInfoPanel::showCrossBtn, kCloseControlDelay);
}

void MultiInfoPanel::HideInfo() { gameObject().SetActive(false); }

void MultiInfoPanel::showCrossBtn() {
    if (cancelBtn) cancelBtn->SetActive(true);
}

std::string MultiInfoPanel::message() const {
    if (!gameObject().activeSelf() || !msgTextView) return "";
    return msgTextView->text;
}
