#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/results/LeaderboardElement.h"
#include "game/results/Modal.h"

// The end-of-match screen. The match manager creates it hidden from a template, then at the
// end of the match hands it the ranked list (setLeadeBoarList) and shows it (Show).
class EndGameModal : public Modal {
public:
    // The continue control; its click is bound to OnContinueClick by the scene.
    engine::Ref<engine::Button> m_ContinueButton;
    // Optional title.
    engine::Ref<engine::Text> m_TitleTextbox;

    // Shows the panel and puts its canvas in front of the main camera.
    void Show() override;

    virtual void SetEndMessage(const std::string& message);
    // The players of the match, sorted and ranked (1 = first).
    virtual void setLeadeBoarList(const std::vector<LeaderboardElement>& leaderboardElement);
    // The continue control: finishes the game, then closes the panel.
    virtual void OnContinueClick();
    virtual void CompleteGame();

    void SetTitleText(const std::string& titleText);

    // The distance from the camera at which the panel's canvas is drawn.
    static constexpr float kPlaneDistance = 32;

protected:
    // Draws the canvas above this panel with the scene's main camera, when both exist.
    void AttachCanvasToMainCamera();
};
