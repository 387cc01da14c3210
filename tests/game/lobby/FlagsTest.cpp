/*
 * Checks the flag pictures against the country table: loading by index and by code, the random
 * flag, and finding a dropdown row by its text. Each test first makes sure the pictures are
 * registered, which happens once per process. Pictures are named by the lower-case code while the
 * table's keys are upper case, so the tests convert between the two when they compare.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/resources/ImageLoader.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Sprite.h"
#include "game/lobby/CountriesFlags.h"
#include "game/lobby/CountrySelector.h"
#include "tests/game/lobby/FlagImages.h"

namespace {

std::string Lower(std::string_view code) {
  std::string out(code);
  // The cast to unsigned char matters because tolower has undefined behaviour for negative values,
  // which a plain char can hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

class FlagsTest : public ::testing::Test {
 protected:
  void SetUp() override { lobbytest::RegisterFlags(); }
  engine::EngineFixture world{5};
};

TEST_F(FlagsTest, EveryCountryHasItsOwnRealPicture) {
  for (int i = 0; i < CountriesFlags::kCountryCount; ++i) {
    const auto code = CountriesFlags::CodeOf(i);
    SCOPED_TRACE(std::string(code));
    const auto flag = CountriesFlags::LoadFlag(i);
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->name(), Lower(code));
    EXPECT_EQ(flag->width(), 250);  // the renders the setup fetches
    EXPECT_GT(flag->height(), 50);
    // Comparing the handles and not the names shows that both ways of loading give the same
    // object, not two copies.
    EXPECT_EQ(CountriesFlags::LoadFlag(code), flag);  // by code, upper case, the same picture
  }
  const auto korea = CountriesFlags::LoadFlag("KR");
  // Pixels are requested explicitly before their size is read; the loops above need only the name
  // and the dimensions.
  ASSERT_TRUE(engine::ImageLoader::EnsurePixels(*korea));
  // Four bytes per pixel: a picture of 250 by 125, for example, holds 125000 bytes.
  EXPECT_EQ(korea->pixels().size(), static_cast<size_t>(korea->width() * korea->height() * 4));
}

TEST_F(FlagsTest, LookupByCode) {
  const auto us = CountriesFlags::LoadFlag("us");
  ASSERT_TRUE(us);
  EXPECT_EQ(CountriesFlags::LoadFlag(""), us);    // no code yet: the default flag
  EXPECT_EQ(CountriesFlags::LoadFlag("Us"), us);  // letter case does not matter to the store
  // An unknown code gives no picture, unlike the empty code, which gives the default one. Callers
  // have to allow for null here.
  EXPECT_EQ(CountriesFlags::LoadFlag("XX"), nullptr);
  EXPECT_EQ(CountriesFlags::LoadFlag(-1), nullptr);
  EXPECT_EQ(CountriesFlags::LoadFlag(249), nullptr);
}

TEST_F(FlagsTest, RandomFlagIsAlwaysACountrysFlag) {
  std::set<std::string> seen;
  // With equally likely flags, one given flag is missed in 3000 draws with a chance of about
  // e^-12, so more than 240 different ones leaves a wide margin.
  for (int i = 0; i < 3000; ++i) {
    const auto flag = CountriesFlags::getRandomConuntryFlag();
    ASSERT_TRUE(flag);
    // The picture's name is put back into upper case, because the table has no lower-case keys.
    ASSERT_TRUE(CountriesFlags::countryCodes_NamesMapping().contains(
        std::string{static_cast<char>(std::toupper(flag->name()[0])), static_cast<char>(std::toupper(flag->name()[1]))}));
    seen.insert(flag->name());
  }
  EXPECT_GT(seen.size(), 240u);
}

TEST_F(FlagsTest, IndexOfAnOptionByItsExactText) {
  auto* list = world.Create("CountryList")->AddComponent<engine::Dropdown>();
  // Uses the picker's own options, so the rows searched are the ones the menu shows.
  list->AddOptions(CountrySelector::CountryOptions());
  const int kp = static_cast<int>(CountriesFlags::CountriesNames::KP);
  const int us = static_cast<int>(CountriesFlags::CountriesNames::US);
  const int cd = static_cast<int>(CountriesFlags::CountriesNames::CD);
  const struct {
    std::string name;
    int expected;
  } cases[] = {
      {" Korea", kp},  // the first of the two Koreas
      {" Congo", cd},
      {" United States of America", us},
      {"United States", -1},  // the fallback name is not the table's
      {"Korea", -1},          // without its blank
      {" korea", -1},
      {"", -1},
  };
  // The match is on the whole text, including the leading blank and the letter case, and the first
  // equal row wins. " Korea" thus gives KP and never KR.
  for (const auto& c : cases) EXPECT_EQ(CountriesFlags::GetIndexByName(list, c.name), c.expected) << c.name;
  EXPECT_EQ(CountriesFlags::GetIndexByName(nullptr, " Korea"), -1);
}

}  // namespace
