/*
 * Checks the country table: its codes, the names they map to, the fallback for an unknown code and
 * the random pick. The main test walks the table by index with CodeOf and looks each code up in
 * the mapping, so the order and the contents are checked against each other. Table names start
 * with one blank while the fallback name has none, so the two can be told apart by text.
 */
#include "game/lobby/CountriesFlags.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

#include "engine/core/LogSink.h"
#include "engine/testing/EngineFixture.h"

namespace {

using CountriesNames = CountriesFlags::CountriesNames;

class CountryTableTest : public ::testing::Test {
 protected:
  engine::EngineFixture world{7};
};

TEST_F(CountryTableTest, EveryMemberHasItsCodeAndABlankPrefixedName) {
  const auto& mapping = CountriesFlags::countryCodes_NamesMapping();
  ASSERT_EQ(mapping.size(), 249u);
  // An empty string sorts before any code, so the first comparison holds for AD without a special
  // case.
  std::string previous;
  // Congo (CD and CG) and Korea (KP and KR) reach a count of 2 and the other names stay at 1. A
  // name alone therefore cannot identify one of those four codes.
  std::map<std::string, int> timesNamed;
  for (int i = 0; i < CountriesFlags::kCountryCount; ++i) {
    const std::string code(CountriesFlags::CodeOf(i));
    SCOPED_TRACE(code);
    ASSERT_EQ(code.size(), 2u);
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(code[0])) && std::isupper(static_cast<unsigned char>(code[1])));
    EXPECT_LT(previous, code);  // alphabetical, so a member's value is its place in the lists
    previous = code;
    const std::string& name = mapping.at(code);
    ASSERT_GE(name.size(), 2u);
    EXPECT_EQ(name[0], ' ');
    EXPECT_NE(name[1], ' ');
    ++timesNamed[name];
  }
  std::set<std::string> shared;
  for (const auto& [name, times] : timesNamed)
    if (times > 1) shared.insert(name);
  EXPECT_EQ(shared, (std::set<std::string>{" Congo", " Korea"}));
  // Valid indexes run from 0 to 248; one step outside either end gives an empty code instead of an
  // error.
  EXPECT_EQ(CountriesFlags::CodeOf(-1), "");
  EXPECT_EQ(CountriesFlags::CodeOf(249), "");
}

TEST_F(CountryTableTest, NamesOfCodes) {
  const std::map<std::string, std::string> expected = {
      {"AD", " Andorra"},
      {"AX", " Åland Islands"},
      {"BL", " Saint Barthélemy"},
      {"CD", " Congo"},
      {"CG", " Congo"},
      {"CI", " Côte d'Ivoire"},
      {"CW", " Curaçao"},
      {"GB", " United Kingdom of Great Britain"},
      {"KP", " Korea"},
      {"KR", " Korea"},
      {"LA", " Lao People's Democratic Republic"},
      {"RE", " Réunion"},
      {"US", " United States of America"},
      {"VG", " Virgin Islands British"},
      {"ZW", " Zimbabwe"},
  };
  for (const auto& [code, name] : expected) EXPECT_EQ(CountriesFlags::GetNameOfCountry(code), name) << code;
  EXPECT_EQ(CountriesFlags::CodeOf(CountriesNames::KR), "KR");
  EXPECT_EQ(static_cast<int>(CountriesNames::AD), 0);
  EXPECT_EQ(static_cast<int>(CountriesNames::ZW), 248);
  EXPECT_FALSE(engine::LogSink::Contains("CountryShortCode"));
}

TEST_F(CountryTableTest, CodeMissingFromTheTableFallsBackToUnitedStatesAndIsLogged) {
  // The lookup is exact: lower case, a leading blank and a three-letter code miss just as XX does.
  for (const std::string code : {"XX", "kr", "us", "", " US", "USA"}) {
    SCOPED_TRACE(code);
    // Cleared for each code, so that the single line expected below belongs to this lookup and not
    // to an earlier one.
    engine::LogSink::Clear();
    EXPECT_EQ(CountriesFlags::GetNameOfCountry(code), "United States");
    ASSERT_EQ(engine::LogSink::lines().size(), 1u);
    EXPECT_EQ(engine::LogSink::lines().front().text, "CountryShortCode " + code);
  }
}

TEST_F(CountryTableTest, RandomCountryCanBeAnyOfTheCodes) {
  std::set<std::string> seen;
  // If the codes are equally likely, one given code is missed in 20000 draws with a chance of
  // about e^-80, so expecting the full set does not make the test flaky.
  for (int i = 0; i < 20000; ++i) {
    const std::string code = CountriesFlags::GetRandomCountryName();
    ASSERT_TRUE(CountriesFlags::countryCodes_NamesMapping().contains(code)) << code;
    seen.insert(code);
  }
  EXPECT_EQ(seen.size(), 249u);  // territories such as AQ and BV included
}

}  // namespace
