#include "content/templates/ResultsTemplates.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/BackButton.h"
#include "game/results/EndGameCountDown.h"
#include "game/results/LeaderboardUI.h"
#include "game/results/LeaderboardUIElement.h"
#include "game/results/MultiplayerEndGameModal.h"
#include "game/results/NumberDisplay.h"

namespace content {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Ref;
using namespace content::ui;
const Color kAmber{1.0f, 0.78f, 0.2f, 1};
}  // namespace

void RegisterResultsTemplates() {
    engine::Prefabs::Register(kLeaderboardRowTemplate, [](GameObject& root) {
        root.AddComponent<engine::RectTransform>()->Place(kTop, {0, 0}, {760, 56});
        auto* row = root.AddComponent<LeaderboardUIElement>();
        Panel(root.transform(), "Back", Color(0, 0, 0, 0.35f), kCentre, {0, 0}, {760, 52});
        row->m_Description = Ref<engine::Text>(Label(root.transform(), "Name", "", 28, Color::white(), kLeft, {130, 0}, {300, 50}));
        row->m_flag = Ref<engine::Image>(Panel(root.transform(), "Flag", Color::white(), kLeft, {20, 0}, {60, 40}));
        row->m_CountryName = Ref<engine::Text>(Label(root.transform(), "Country", "", 22, kAmber, kCentre, {120, 0}, {220, 50}));
        row->m_Score = Ref<engine::Text>(Label(root.transform(), "Score", "", 28, Color::white(), kRight, {-20, 0}, {140, 50}));
    });

    engine::Prefabs::Register(kMultiplayerResultsTemplate, [](GameObject& root) {
        root.AddComponent<engine::RectTransform>()->Stretch();
        auto* modal = root.AddComponent<MultiplayerEndGameModal>();
        modal->m_CanvasGroup = Ref<engine::CanvasGroup>(root.AddComponent<engine::CanvasGroup>());
        Panel(root.transform(), "Shade", Color(0.03f, 0.03f, 0.05f, 0.85f), kCentre, {0, 0}, {4000, 4000});
        modal->m_TitleTextbox = Ref<engine::Text>(Label(root.transform(), "Title", "RESULTS", 56, kAmber, kTop, {0, -30}, {800, 80}));

        GameObject* list = Element(root.transform(), "Leaderboard", kTop, {0, -130}, {760, 320});
        auto* board = list->AddComponent<LeaderboardUI>();
        board->m_UiElementTemplate = kLeaderboardRowTemplate;
        modal->m_Leaderboard = Ref<LeaderboardUI>(board);

        GameObject* reward = Element(root.transform(), "Reward", kBottom, {0, 170}, {760, 110});
        modal->m_RewardParent = Ref<GameObject>(reward);
        modal->m_AwardText = Ref<engine::Text>(Label(reward->transform(), "Award", "", 34, Color::white(), kTop, {0, 0}, {760, 50}));
        modal->m_AwardAmountText = Ref<engine::Text>(Label(reward->transform(), "Amount", "", 30, kAmber, kBottomLeft, {40, 0}, {300, 50}));
        auto* total = Element(reward->transform(), "GoldTotal", kBottomRight, {-40, 0}, {300, 50})->AddComponent<NumberDisplay>();
        total->m_TextBox = Ref<engine::Text>(total->gameObject().AddComponent<engine::Text>());
        total->m_TextBox->fontSize = 30;
        total->m_TextBox->color = kAmber;
        modal->m_CurrencyDisplay = Ref<NumberDisplay>(total);
        modal->m_RewardParticleSystem = Ref<GameObject>(Element(reward->transform(), "RewardEffect", kCentre, {0, 0}, {10, 10}));
        modal->m_RewardParticleSystem->SetActive(false);

        auto* countdown = Element(root.transform(), "CountDown", kBottom, {0, 110}, {400, 50})->AddComponent<EndGameCountDown>();
        countdown->m_CountDown = Ref<engine::Text>(countdown->gameObject().AddComponent<engine::Text>());
        countdown->m_CountDown->fontSize = 28;
        modal->m_CountDown = Ref<EndGameCountDown>(countdown);
        modal->m_ContinueButton = Ref<engine::Button>(ButtonWithLabel(root.transform(), "Continue", "CONTINUE", kBottom, {0, 30}, {300, 70}));
        // continue leaves the results at once (the back key too)
        modal->m_ContinueButton->onClick.Subscribe([m = Ref<MultiplayerEndGameModal>(modal)] {
            if (auto* results = m.get()) results->OnContinueClick();
        });
        modal->m_ContinueButton->gameObject().AddComponent<BackButton>();
    });
}

}  // namespace content
