/*
 * Checks how the two opponents of a match are chosen: from the rivals of the player's country as
 * far as there are some, and otherwise from the general roster. A test adds country entries, then
 * hands them to a controller with a home country, and then asks for the line-up. The controller
 * receives the list as it stands at that moment, so entries have to be added first. The chosen
 * line-up is static state and stays until it is cleared, so repeated calls give the same bots.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/lobby/CountriesFlags.h"
#include "game/lobby/RivalsCountryController.h"

namespace {

class BotLineup : public ::testing::Test {
protected:
    void SetUp() override { ProcessStart::Restore(7); }
    void TearDown() override { ProcessStart::Restore(); }

    // The names stay one comma-separated string here; splitting them is left to the code under
    // test.
    RivalCountryData* AddCountry(const std::string& code, std::vector<std::string> rivals, const std::string& names) {
        auto* d = engine::CurrentScene().CreateGameObject("country " + code)->AddComponent<RivalCountryData>();
        d->countryCode = code;
        d->rivalsCountryCodes = std::move(rivals);
        d->countryBotNames = names;
        countries.push_back(engine::Ref<RivalCountryData>(d));
        return d;
    }
    RivalsCountryController* Controller(const std::string& home) {
        auto* c = engine::CurrentScene().CreateGameObject("rivals")->AddComponent<RivalsCountryController>();
        c->rivalCountryDataList = countries;
        c->SetRivalCountry(home);
        return c;
    }
    // Returns a reference into the stored line-up. It must not be used after ClearAIData, and a
    // test that compares two line-ups has to copy the first.
    const std::vector<AIPlayerData>& LineUp() {
        MultiPlayerGame::setAIData();
        return *MultiPlayerGame::TempNamesList;
    }
    static bool InRoster(const std::string& name) {
        const auto& r = MultiPlayerGame::AI_NamesList;
        return std::find(r.begin(), r.end(), name) != r.end();
    }
    static bool IsCountryCode(const std::string& code) {
        return CountriesFlags::countryCodes_NamesMapping().count(code) > 0;
    }
    std::vector<engine::Ref<RivalCountryData>> countries;
};

TEST_F(BotLineup, SecondChoiceKeepsTheLineUpUntilCleared) {
    // A copy, since a reference would follow the stored list and the comparison below would
    // compare it with itself.
    auto first = LineUp();
    ASSERT_EQ(first.size(), 2u);
    // A count that choosing would overwrite with 2, so it shows whether the second call chose
    // again.
    MultiPlayerGame::NO_AI_CAR = 5;
    auto again = LineUp();
    EXPECT_EQ(again[0].aiName, first[0].aiName);
    EXPECT_EQ(again[1].aiName, first[1].aiName);
    EXPECT_EQ(again[1].aiCountry, first[1].aiCountry);
    EXPECT_EQ(MultiPlayerGame::NO_AI_CAR, 5);  // untouched when nothing new is chosen

    MultiPlayerGame::ClearAIData();
    EXPECT_FALSE(MultiPlayerGame::TempNamesList.has_value());
    LineUp();
    EXPECT_EQ(MultiPlayerGame::NO_AI_CAR, 2);
    EXPECT_EQ(MultiPlayerGame::TempNamesList->size(), 2u);
}

TEST_F(BotLineup, RivalCountriesComeFirst) {
    // Three rivals for two places: the first two are taken in list order, IN and then BD, and AF
    // is left out.
    AddCountry("PK", {"IN", "BD", "AF"}, "Ali,Omar");
    AddCountry("IN", {"PK"}, "Raj, Dev,,Amit");
    AddCountry("BD", {"IN"}, "Rafi");
    Controller("PK");
    const auto& bots = LineUp();
    EXPECT_TRUE(bots[0].isRival);
    EXPECT_EQ(bots[0].aiCountry, "IN");
    EXPECT_TRUE(bots[1].isRival);
    EXPECT_EQ(bots[1].aiCountry, "BD");
    EXPECT_EQ(bots[1].aiName, "Rafi");
    // names split at every comma keep their blanks, empty pieces included
    std::set<std::string> india = {"Raj", " Dev", "", "Amit"};
    // Four pieces come out of the string, and the draw may land on the empty one, so the name is
    // checked against the whole set.
    EXPECT_TRUE(india.count(bots[0].aiName)) << bots[0].aiName;
    EXPECT_TRUE(engine::LogSink::Contains("RV IN Name "));
}

TEST_F(BotLineup, OneRivalCodeGivesOneRivalAndOneRosterBot) {
    AddCountry("DE", {"FR"}, "Hans");
    AddCountry("FR", {"DE"}, "Luc");
    Controller("DE");
    const auto& bots = LineUp();
    EXPECT_TRUE(bots[0].isRival);
    EXPECT_EQ(bots[0].aiName, "Luc");
    EXPECT_FALSE(bots[1].isRival);
    EXPECT_TRUE(InRoster(bots[1].aiName));
    EXPECT_TRUE(IsCountryCode(bots[1].aiCountry)) << bots[1].aiCountry;
}

TEST_F(BotLineup, RivalWithoutItsOwnEntryIsNamedBot) {
    AddCountry("US", {"XX"}, "Joe");
    Controller("US");
    // Both calls read the same bot, because the second one keeps the line-up the first one chose.
    EXPECT_EQ(LineUp()[0].aiName, "bot");
    EXPECT_EQ(LineUp()[0].aiCountry, "XX");
}

TEST_F(BotLineup, WithoutAHomeEntryBothComeFromTheRosterAndNeverShareAnEntry) {
    AddCountry("DE", {"FR"}, "Hans");
    // JP has no entry of its own, so there are no rivals to take.
    Controller("JP");
    for (unsigned seed = 1; seed < 200; ++seed) {
        ProcessStart::Restore(seed);
        const auto& bots = LineUp();
        ASSERT_FALSE(bots[0].isRival);
        ASSERT_FALSE(bots[1].isRival);
        ASSERT_TRUE(InRoster(bots[0].aiName) && InRoster(bots[1].aiName));
        // equal names are possible only for the roster's duplicates
        if (bots[0].aiName == bots[1].aiName) {
            ASSERT_TRUE(bots[0].aiName == "Noah" || bots[0].aiName == "Lily" || bots[0].aiName == "F0R1");
        }
    }
}

TEST_F(BotLineup, RandomeNameTakesTheEntryOut) {
    std::vector<std::string> names = {"a", "b", "c"};
    std::set<std::string> drawn;
    // Three draws from three entries: an empty list and a complete set together show that no entry
    // was drawn twice.
    for (int i = 0; i < 3; ++i) drawn.insert(MultiPlayerGame::getRandomeName(names));
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(drawn, (std::set<std::string>{"a", "b", "c"}));
}

}  // namespace
