// The players list of the results screens and its rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogSink.h"
#include "engine/core/Prefabs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/results/LeaderboardUI.h"
#include "game/results/LeaderboardUIElement.h"
#include "tests/game/results/ResultsTestSupport.h"

using engine::Color;
using engine::GameObject;
using engine::LogSink;

namespace {

// Checks how LeaderboardUI turns a list of elements into rows made from a named prefab, and how
// each row writes its element into its widgets. The fixture registers a small row prefab and three
// flag sprites, then points the list at that prefab. Tests hand players to Setup and look at the
// result from two sides: the list's own vector of instances and the child objects in the scene.
// The vector is up to date at once, while children are counted after a frame has run.
constexpr const char* kRow = "TestListRow";

class LeaderboardListTest : public ::testing::Test, public results_test::World {
protected:
    LeaderboardListTest() {
        // Runs for each row created from the prefab, so every row owns its own labels and images.
        engine::Prefabs::Register(kRow, [](GameObject& root) {
            auto* row = root.AddComponent<LeaderboardUIElement>();
            row->m_Description = results_test::AddLabel(root, "Name");
            row->m_Score = results_test::AddLabel(root, "Score");
            row->m_CountryName = results_test::AddLabel(root, "Country");
            row->m_Badge = results_test::AddChild(root, "Badge")->AddComponent<engine::Image>();
            row->m_flag = results_test::AddChild(root, "Flag")->AddComponent<engine::Image>();
        });
        // The flags the rows may ask for.
        for (const char* code : {"kr", "fr", "us"})
            engine::Resources::Register<engine::Sprite>(std::string("Flags/") + code, engine::Sprite::Create(code, 4, 3));
        GameObject* o = Create("Players");
        // Away from the origin, so a row's local position (0) and its world position (100) can be
        // told apart.
        o->transform().setPosition({100, 0, 0});
        list = o->AddComponent<LeaderboardUI>();
        list->m_UiElementTemplate = kRow;
    }

    // Scores fall by 100 per player and are lowered before use: the first gets 800, the second
    // 700. The country code is upper case although the flag sprites are registered in lower case.
    static std::vector<LeaderboardElement> Players(const std::vector<std::string>& names) {
        std::vector<LeaderboardElement> out;
        int score = 900;
        for (const auto& name : names) out.emplace_back(name, Color::white(), score -= 100, "FR");
        return out;
    }

    // Reads the names from the child objects in their scene order, so it shows what is really
    // under the list and not what the list believes it holds.
    std::vector<std::string> ShownNames() {
        std::vector<std::string> names;
        for (int i = 0; i < list->transform().childCount(); ++i)
            names.push_back(
                list->transform().GetChild(i)->gameObject().GetComponent<LeaderboardUIElement>()->m_Description->text);
        return names;
    }

    // The index is not checked, so it must be below the number of rows the last Setup made.
    LeaderboardUIElement* Row(size_t i) { return list->m_UiElementInstances[i]->GetComponent<LeaderboardUIElement>(); }

    LeaderboardUI* list = nullptr;
};

TEST_F(LeaderboardListTest, ASecondSetupReplacesTheRows) {
    list->Setup(Players({"You", "Ann", "Bob", "Cid"}));
    Step();
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"You", "Ann", "Bob", "Cid"}));

    list->Setup(Players({"Dee", "You"}));
    // Checked before the frame runs: the vector must already hold the new rows alone.
    EXPECT_EQ(list->m_UiElementInstances.size(), 2u);
    Step();
    EXPECT_EQ(list->transform().childCount(), 2);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Dee", "You"}));

    // An empty list is valid input and clears all rows.
    list->Setup({});
    Step();
    EXPECT_EQ(list->transform().childCount(), 0);
    EXPECT_TRUE(list->m_UiElementInstances.empty());
}

TEST_F(LeaderboardListTest, RowsSitUnderTheListInTheirOwnPlace) {
    list->Setup(Players({"You"}));
    const engine::Transform& row = list->m_UiElementInstances[0]->transform();
    EXPECT_EQ(row.parent(), &list->transform());
    EXPECT_FLOAT_EQ(row.localPosition().x, 0);
    // Parent at 100 plus a local offset of 0; a row that kept its own world position on being
    // attached would not end up here.
    EXPECT_FLOAT_EQ(row.position().x, 100);
}

TEST_F(LeaderboardListTest, ARowShowsNameScoreBadgeFlagAndCountry) {
    // One row per kind of country code: a known one, an unknown one and none at all. The scores
    // cover a positive, a negative and a zero value.
    std::vector<LeaderboardElement> players{
        {"You", Color::red(), 4990, "KR"},
        {"Ann", Color::white(), -30, "ZZ"},
        {"Bob", Color::white(), 0, ""},
    };
    list->Setup(players);

    EXPECT_EQ(Row(0)->m_Description->text, "You");
    EXPECT_EQ(Row(0)->m_Score->text, "4990");
    EXPECT_EQ(Row(0)->m_Badge->color, Color::red());
    EXPECT_EQ(Row(0)->m_CountryName->text, " Korea") << "the table's name keeps its blank";
    ASSERT_TRUE(Row(0)->m_flag->sprite);
    // The code KR finds the sprite registered as kr, so the lookup must convert the case.
    EXPECT_EQ(Row(0)->m_flag->sprite->name(), "kr");

    EXPECT_EQ(Row(1)->m_Score->text, "0") << "a negative score reads as none";
    EXPECT_EQ(Row(1)->m_CountryName->text, "United States") << "an unknown code";
    EXPECT_EQ(Row(1)->m_Badge->color, Color::white());
    // Name and flag fall back differently: an unknown code still gets the default country name but
    // no picture, whereas an empty code gets the default flag.
    EXPECT_FALSE(Row(1)->m_flag->sprite) << "no flag for an unknown code";
    EXPECT_EQ(Row(2)->m_Score->text, "0");
    ASSERT_TRUE(Row(2)->m_flag->sprite);
    EXPECT_EQ(Row(2)->m_flag->sprite->name(), "us") << "no code: the default flag";
}

TEST_F(LeaderboardListTest, MissingRowWidgetsAreReportedAndTheRestIsFilled) {
    // This row has a score label and nothing else, so each of the other four widgets must be
    // reported.
    engine::Prefabs::Register("BareRow", [](GameObject& root) {
        auto* row = root.AddComponent<LeaderboardUIElement>();
        row->m_Score = results_test::AddLabel(root, "Score");
    });
    list->m_UiElementTemplate = "BareRow";
    list->Setup(Players({"Ann"}));

    EXPECT_EQ(Row(0)->m_Score->text, "800");
    // One row was made, so each warning must appear exactly once.
    for (const char* warning : {"No description text UI", "No badge image UI", "No flag image UI",
                                "No country name text UI"})
        EXPECT_EQ(LogSink::Count(warning), 1u) << warning;
    EXPECT_EQ(LogSink::Count("No score text UI"), 0u);
}

TEST_F(LeaderboardListTest, AMissingRowTemplateShowsNoRowsAndSaysSo) {
    list->m_UiElementTemplate = "NoSuchRow";
    list->Setup(Players({"Ann", "Bob"}));
    EXPECT_TRUE(list->m_UiElementInstances.empty());
    // The log must name the missing template, so the wrong setting can be found from the message.
    EXPECT_TRUE(LogSink::Contains("NoSuchRow"));
}

// Needs no scene, since the element is plain data. Rank and local mark are not constructor
// arguments and are set afterwards.
TEST(LeaderboardElementTest, KeepsWhatItWasMadeWithAndTakesRankAndLocalMark) {
    LeaderboardElement e("You", Color::red(), 4980, "DE");
    EXPECT_EQ(e.description(), "You");
    EXPECT_EQ(e.color(), Color::red());
    EXPECT_EQ(e.score(), 4980);
    EXPECT_EQ(e.m_countryFlag, "DE");
    EXPECT_FALSE(e.isLocal);
    e.SetLocal(true);
    e.SetRank(2);
    EXPECT_TRUE(e.isLocal);
    EXPECT_EQ(e.rank(), 2);
}

}  // namespace
