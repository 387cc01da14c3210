// The results list and the name plates as the window draws them: rows stacked one under the
// other with nothing running out of its place, and real flags on rows and plates.
#include <cstdlib>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/templates/ResultsTemplates.h"
#include "content/templates/TruckTemplates.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/HealthUIKit.h"
#include "game/lobby/CountriesFlags.h"
#include "game/race/PlayerPositionController.h"
#include "game/results/LeaderboardElement.h"
#include "game/results/LeaderboardUI.h"
#include "game/results/LeaderboardUIElement.h"
#include "game/results/MultiplayerEndGameModal.h"
#include "render/FontLibrary.h"
#include "render/Screenshot.h"
#include "render/TextLayout.h"
#include "tests/render/WindowFixture.h"

using namespace rendertest;

namespace {

// The tests here share one font library, loaded apart from the window's own drawing, so that a
// test can lay a label's text out again by itself and measure the result.
class ResultsWindow : public WindowFixture {
protected:
    // The content and the flag pictures are registered before a test body builds prefabs from
    // them. A font load that fails is a fatal assertion, which makes the test framework skip the
    // body.
    void SetUp() override {
        content::RegisterGameContent();
        CountriesFlags::RegisterFlagImages(GM_ASSETS_DIR "/flags");
        std::string error;
        ASSERT_TRUE(fonts.Load(&error)) << error;
    }
    render::FontLibrary fonts;
};

// The code whose country name is longest.
std::string LongestCountry() {
    // The search needs a real code to start from, since each candidate is measured against the
    // name of the best so far. The comparison is strict, so of two equally long names the first in
    // the mapping's order stays.
    std::string best = "US";
    for (const auto& [code, name] : CountriesFlags::countryCodes_NamesMapping())
        if (name.size() > CountriesFlags::GetNameOfCountry(best).size()) best = code;
    return best;
}

// Rectangles that merely touch count as apart: a row from y 0 to 40 and one from 40 to 80 are
// disjoint. Being clear of each other along one axis is enough.
bool Disjoint(const engine::Rect& a, const engine::Rect& b) {
    return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
}

TEST_F(ResultsWindow, RowsStackWithoutOverlapAndLongNamesStayInTheirColumns) {
    const std::string longest = LongestCountry();
    for (int players : {3, 4}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        // Each player count starts from a reset engine and builds its canvas and list anew.
        engine::Engine::get().ResetForTests();
        engine::GameObject* canvas = content::ui::Canvas(scene(), "Results Canvas", 40);
        engine::GameObject* modalObject = engine::Prefabs::Instantiate(content::kMultiplayerResultsTemplate);
        ASSERT_NE(modalObject, nullptr);
        modalObject->transform().SetParent(&canvas->transform(), false);
        auto* modal = modalObject->GetComponent<MultiplayerEndGameModal>();
        std::vector<LeaderboardElement> board;
        const char* names[] = {"You", "Alexandrina Featherstonehaugh", "Bob", "Maximilian Wolfeschlegel"};
        for (int i = 0; i < players; ++i) {
            // Scores fall by one from 100 and ranks run from 1, so the board is handed over
            // already in order. The second player alone gets the longest country name, and rows[1]
            // is checked for it below.
            board.emplace_back(names[i], engine::Color::white(), 100 - i, i == 1 ? longest : std::string("DE"));
            board.back().SetRank(i + 1);
        }
        modal->m_Leaderboard->Setup(board);

        Picture shot = RunAndGrab(Options(3));
        if (std::getenv("GM_KEEP_SHOTS"))
            render::Screenshot::WritePng("results-" + std::to_string(players) + ".png", shot.width, shot.height, shot.rgb);
        // Rows and their rectangles are read after the run, so they belong to the layout that was
        // drawn in the picture.
        auto rows = modal->m_Leaderboard->gameObject().GetComponentsInChildren<LeaderboardUIElement>();
        ASSERT_EQ(static_cast<int>(rows.size()), players);
        std::vector<std::vector<engine::Rect>> boxes;
        for (LeaderboardUIElement* row : rows) {
            boxes.emplace_back();
            for (engine::Text* label : {row->m_Description.get(), row->m_CountryName.get(), row->m_Score.get()}) {
                engine::Rect r = *label->rectTransform()->ScreenRect();
                // what the renderer sets in that box: one line, no wider than the box
                render::TextLayout::Style style;
                // The font size is in canvas units and the box in pixels, so it is scaled by the
                // box's pixels per unit: a size of 20 in a label 40 units high that is drawn 60
                // pixels high becomes 20 * 60 / 40 = 30. This needs a label whose sizeDelta.y is
                // its full height and not zero.
                style.size = static_cast<float>(label->fontSize) * r.height / label->rectTransform()->sizeDelta.y;
                style.ellipsis = label->ellipsis;
                auto laid = render::TextLayout(fonts).Layout(label->text, r, style);
                EXPECT_EQ(laid.lineCount, 1) << label->text;
                EXPECT_LE(laid.width, r.width + 0.5f) << label->text;
                boxes.back().push_back(r);
            }
            // the flag is the country's picture, drawn in many colours
            engine::Rect flag = *row->m_flag->rectTransform()->ScreenRect();
            EXPECT_NE(row->m_flag->sprite, nullptr);
            // A plain filled box would show one colour or two at most. The row's entry is already
            // in the list here, so its size is the row's number counted from one.
            EXPECT_GT(shot.Crop(flag).DistinctColours(), 2u) << "a flag on row " << boxes.size();
        }
        // Each pair of rows is compared once, every label of one against every label of the other:
        // four players give 6 pairs of 9 checks. Labels within one row are not compared with each
        // other.
        for (size_t a = 0; a < boxes.size(); ++a)
            for (size_t b = a + 1; b < boxes.size(); ++b)
                for (const engine::Rect& ra : boxes[a])
                    for (const engine::Rect& rb : boxes[b]) EXPECT_TRUE(Disjoint(ra, rb)) << "rows " << a << " and " << b;
        // the longest country name is cut short with an ellipsis
        EXPECT_EQ(rows[1]->m_CountryName->text, CountriesFlags::GetNameOfCountry(longest));
        // The label keeps the whole name as its text. Shortening happens when the text is laid
        // out, which is why the flag is checked here and the line's width above.
        EXPECT_TRUE(rows[1]->m_CountryName->ellipsis);
    }
}

TEST_F(ResultsWindow, ABotsNamePlateShowsItsNameAndFlag) {
    engine::GameObject* cameraObject = Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    // The camera stands 9 m in front of the bot and looks very slightly down at a point above it,
    // where the plate floats.
    cameraObject->transform().setPosition({0, 4.5f, -9});
    cameraObject->transform().LookAt({0, 4.2f, 0});
    engine::GameObject* bot = engine::Prefabs::Instantiate(content::kBotTrucks[0], {0, 0, 0});
    ASSERT_NE(bot, nullptr);
    auto* racer = bot->GetComponent<PlayerPositionController>();
    // Name and country go on the racer before the run, and the checks afterwards read them from
    // the plate, so they must have travelled there during the frames.
    racer->PlayerName = "Tom";
    racer->playerCountry = "NA";  // Namibia: blue, red, green and gold, unlike anything else in view
    Picture shot = RunAndGrab(Options(4));
    if (std::getenv("GM_KEEP_SHOTS")) render::Screenshot::WritePng("name-plate.png", shot.width, shot.height, shot.rgb);
    auto* plate = bot->GetComponentInChildren<HealthUIKit>();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->enemyName->text, "Tom");
    ASSERT_NE(plate->countryFlagImg->sprite, nullptr);
    // the flag's colours on screen where the plate is (3 m wide, 9 m from the camera)
    engine::Camera* camera = engine::Camera::shown();
    engine::Vector3 at = camera->WorldToScreenPoint(plate->transform().position());
    // The box is centred on the plate: a plate at (640, 400) is searched from x 420 to 860 and
    // from y 330 to 470.
    engine::Rect around{at.x - 220, at.y - 70, 440, 140};
    EXPECT_GT(shot.Count(around, {0.0f, 0.2f, 0.55f, 1}, 0.15f), 10) << "the blue of the Namibian flag";
    EXPECT_GT(shot.Count(around, {0.0f, 0.58f, 0.26f, 1}, 0.15f), 10) << "its green";
}

}  // namespace
