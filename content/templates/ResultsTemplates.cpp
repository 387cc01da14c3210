/*
 * Registers two interface templates: a row of the leaderboard and the results screen that lists
 * such rows. Each builder creates the visible elements and stores references to them in the fields
 * of its game component, which fills in the values later. The screen knows the row only by its
 * template name, so both must be registered before a results screen is used. Row measures are
 * shared constants, which keeps the list's height in step with the rows.
 */
#include "content/templates/ResultsTemplates.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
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
using engine::Vector2;
using namespace content::ui;
const Color kAmber{1.0f, 0.78f, 0.2f, 1};
// The row template and the list that holds the rows both use these, so a change here resizes the
// two together.
constexpr float kRowWidth = 760, kRowHeight = 56, kRowSpacing = 6;

// A one-line text column of a row, `left` units from the row's left edge.
engine::Text* column(GameObject& row, const char* name, int fontSize, Color color, float left, float width,
                     engine::TextAnchor alignment) {
    // The text starts empty and is as high as the row, so the alignment centres it vertically. A
    // width limit together with the ellipsis keeps long text out of the next column.
    engine::Text* text = Label(row.transform(), name, "", fontSize, color, kLeft, {left, 0}, {width, kRowHeight});
    text->alignment = alignment;
    text->ellipsis = true;
    return text;
}

// A caption beside a value the screen fills in.
void caption(engine::Transform& parent, const char* name, const char* text, Vector2 anchor, Vector2 position, Vector2 size) {
    engine::Text* label = Label(parent, name, text, 22, Color(0.8f, 0.8f, 0.85f, 1), anchor, position, size);
    // The anchor also picks the alignment: below 0.5 across, the caption reads from the left; at
    // the middle or further right it is pushed to its right edge, next to the value that follows.
    label->alignment = anchor.x < 0.5f ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::MiddleRight;
}
}  // namespace

void RegisterResultsTemplates() {
    engine::Prefabs::Register(kLeaderboardRowTemplate, [](GameObject& root) {
        // One row: colour badge, flag, name, country and score side by side, each in its own
        // column; names and countries too long for theirs end in an ellipsis.
        root.AddComponent<engine::RectTransform>()->Place(kTop, {0, 0}, {kRowWidth, kRowHeight});
        auto* row = root.AddComponent<LeaderboardUIElement>();
        Panel(root.transform(), "Back", Color(0, 0, 0, 0.35f), kCentre, {0, 0}, {kRowWidth, kRowHeight});
        // Measured from the left edge, the badge covers 0 to 10, the flag 22 to 82, the name 96 to
        // 396, the country 410 to 610 and the score 620 to 740, which leaves 20 free of the 760.
        // Widening one column means moving those after it.
        row->m_Badge = Ref<engine::Image>(Panel(root.transform(), "Badge", Color::white(), kLeft, {0, 0}, {10, kRowHeight}));
        row->m_flag = Ref<engine::Image>(Panel(root.transform(), "Flag", Color::white(), kLeft, {22, 0}, {60, 40}));
        row->m_Description = Ref<engine::Text>(column(root, "Name", 28, Color::white(), 96, 300, engine::TextAnchor::MiddleLeft));
        row->m_CountryName = Ref<engine::Text>(column(root, "Country", 22, kAmber, 410, 200, engine::TextAnchor::MiddleLeft));
        row->m_Score = Ref<engine::Text>(column(root, "Score", 28, Color::white(), 620, 120, engine::TextAnchor::MiddleRight));
    });

    engine::Prefabs::Register(kMultiplayerResultsTemplate, [](GameObject& root) {
        root.AddComponent<engine::RectTransform>()->Stretch();
        auto* modal = root.AddComponent<MultiplayerEndGameModal>();
        modal->m_CanvasGroup = Ref<engine::CanvasGroup>(root.AddComponent<engine::CanvasGroup>());
        // The shade has a fixed size far larger than the content, so that it darkens the scene
        // beyond the list and the texts.
        Panel(root.transform(), "Shade", Color(0.03f, 0.03f, 0.05f, 0.85f), kCentre, {0, 0}, {4000, 4000});
        modal->m_TitleTextbox = Ref<engine::Text>(Label(root.transform(), "Title", "RESULTS", 56, kAmber, kTop, {0, -30}, {800, 80}));

        // The height has room for four rows, each with its spacing: 4 * (56 + 6) = 248.
        GameObject* list = Element(root.transform(), "Leaderboard", kTop, {0, -130}, {kRowWidth, 4 * (kRowHeight + kRowSpacing)});
        list->AddComponent<engine::VerticalLayoutGroup>()->spacing = kRowSpacing;
        auto* board = list->AddComponent<LeaderboardUI>();
        // The board gets the template's name, not an object, so rows can be created from it when
        // there are results to show.
        board->m_UiElementTemplate = kLeaderboardRowTemplate;
        modal->m_Leaderboard = Ref<LeaderboardUI>(board);

        GameObject* reward = Element(root.transform(), "Reward", kBottom, {0, 170}, {760, 110});
        // Award text, amount, total and effect are all children of this element, so the reward
        // section can be shown or hidden through this one reference.
        modal->m_RewardParent = Ref<GameObject>(reward);
        modal->m_AwardText = Ref<engine::Text>(Label(reward->transform(), "Award", "", 34, Color::white(), kTop, {0, 0}, {760, 50}));
        caption(reward->transform(), "AmountCaption", "GOLD WON", kBottomLeft, {40, 0}, {140, 50});
        // The caption starts at 40 and is 140 wide, so it ends at 180 and the amount follows after
        // a gap of 10.
        modal->m_AwardAmountText = Ref<engine::Text>(Label(reward->transform(), "Amount", "", 30, kAmber, kBottomLeft, {190, 0}, {140, 50}));
        caption(reward->transform(), "TotalCaption", "GOLD IN ALL", kBottomRight, {-190, 0}, {160, 50});
        auto* total = Element(reward->transform(), "GoldTotal", kBottomRight, {-40, 0}, {140, 50})->AddComponent<NumberDisplay>();
        // The text is added to the display's own object, so the number and the component that
        // drives it share one rectangle.
        total->m_TextBox = Ref<engine::Text>(total->gameObject().AddComponent<engine::Text>());
        total->m_TextBox->fontSize = 30;
        total->m_TextBox->color = kAmber;
        total->m_TextBox->alignment = engine::TextAnchor::MiddleLeft;
        modal->m_CurrencyDisplay = Ref<NumberDisplay>(total);
        modal->m_RewardParticleSystem = Ref<GameObject>(Element(reward->transform(), "RewardEffect", kCentre, {0, 0}, {10, 10}));
        // The effect starts inactive and has to be switched on by whoever presents the reward.
        modal->m_RewardParticleSystem->SetActive(false);

        caption(root.transform(), "CountDownCaption", "BACK TO THE MENU IN", kBottom, {-40, 110}, {320, 50});
        auto* countdown = Element(root.transform(), "CountDown", kBottom, {160, 110}, {60, 50})->AddComponent<EndGameCountDown>();
        // As with the gold total, the text and the component that writes it live on the same
        // object.
        countdown->m_CountDown = Ref<engine::Text>(countdown->gameObject().AddComponent<engine::Text>());
        countdown->m_CountDown->fontSize = 28;
        countdown->m_CountDown->color = Color::white();
        countdown->m_CountDown->alignment = engine::TextAnchor::MiddleLeft;
        modal->m_CountDown = Ref<EndGameCountDown>(countdown);
        // Continue leaves at once, as the countdown's end would (the back key too).
        auto* leave = ButtonWithLabel(root.transform(), "Continue", "CONTINUE", kBottom, {0, 30}, {300, 70});
        // The handler outlives this builder, so it keeps its own reference to the modal and checks
        // it at each click; once the modal is gone, a click does nothing.
        leave->onClick.Subscribe([modalRef = Ref<MultiplayerEndGameModal>(modal)] {
            if (auto* m = modalRef.get()) m->OnContinueClick();
        });
        leave->gameObject().AddComponent<BackButton>();
        modal->m_ContinueButton = Ref<engine::Button>(leave);
    });
}

}  // namespace content
