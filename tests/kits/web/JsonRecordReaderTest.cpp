/*
 * Feeds short JSON texts to the record reader and checks what ends up in plain string fields. Most
 * tests go through the local Read helper, which hands the reader a Place and its table of member
 * names. Fields are often filled beforehand, so that a value left alone can be told from one that
 * was written.
 */
#include "kits/web/JsonRecordReader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

struct Place {
  std::string status;
  std::string countryCode;
  std::string lat;
  std::string lon;
  std::string city;

  // Ties each JSON name to the member it fills. The size must follow the list: a larger size would
  // compile and leave entries with no name.
  static constexpr std::array<web::JsonMember<Place>, 5> kJsonMembers{{
      {"status", &Place::status},
      {"countryCode", &Place::countryCode},
      {"lat", &Place::lat},
      {"lon", &Place::lon},
      {"city", &Place::city},
  }};
};

bool Read(const std::string& text, Place& place, std::string* error = nullptr) {
  return web::JsonRecordReader::Read(text, place, Place::kJsonMembers, error);
}

TEST(JsonRecordReaderTest, TypicalAnswerWithNumericCoordinates) {
  Place place;
  std::string error;
  ASSERT_TRUE(Read(R"({"status":"success","country":"Germany","countryCode":"DE",
                       "lat":52.5200,"lon":-13.405,"zip":"10115","city":"Berlin"})",
                   place, &error))
      << error;
  EXPECT_EQ(place.status, "success");
  EXPECT_EQ(place.countryCode, "DE");
  EXPECT_EQ(place.lat, "52.5200");  // the text as sent, trailing zero included
  EXPECT_EQ(place.lon, "-13.405");
  EXPECT_EQ(place.city, "Berlin");
}

TEST(JsonRecordReaderTest, EachKindOfValueLandsInAStringField) {
  struct Case {
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {"42", "42"},           {"-7", "-7"},
      {"1e3", "1e3"},         {"0.1", "0.1"},
      {"18446744073709551615", "18446744073709551615"},
      {"true", "true"},       {"false", "false"},
      {R"("\u00c5land")", "\xC3\x85land"},
      {R"("a \"quoted\" word")", "a \"quoted\" word"},
      {"null", "before"},     {R"({"city":"deep"})", "before"},
      {"[1,2]", "before"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Place place;
    place.city = "before";
    ASSERT_TRUE(Read(std::string(R"({"city":)") + c.value + "}", place));
    EXPECT_EQ(place.city, c.expected);
  }
}

TEST(JsonRecordReaderTest, OnlyTopLevelMembersByExactNameFillFields) {
  Place place;
  place.lat = "kept";
  ASSERT_TRUE(Read(R"({"inner":{"city":"deep","status":"deep"},"status":"top",
                       "countrycode":"xx","unknown":[{"lat":1}],"city":"a","city":"b"})",
                   place));
  EXPECT_EQ(place.status, "top");
  EXPECT_EQ(place.countryCode, "");  // names are matched with their letter case
  EXPECT_EQ(place.lat, "kept");      // no member, field unchanged
  EXPECT_EQ(place.city, "b");        // the later duplicate wins
}

TEST(JsonRecordReaderTest, TextThatIsNotOneObjectIsRefusedWithoutTouchingFields) {
  // Some of these texts hold a good status or city before the fault. A reader that filled fields
  // while still parsing would fail here, so values may only be stored once the whole text has
  // proved to be one object.
  for (const char* text : {"", "   ", "<html>503 Service Unavailable</html>", "{",
                           R"({"status":"success","countryCode":)", R"({"city":"x",})",
                           R"({"city":"x"} {"city":"y"})", "[1,2]", R"("text")", "42",
                           "null"}) {
    SCOPED_TRACE(text);
    Place place;
    place.status = "untouched";
    std::string error;
    EXPECT_FALSE(Read(text, place, &error));
    EXPECT_NE(error, "");
    EXPECT_EQ(place.status, "untouched");
    EXPECT_EQ(place.city, "");
  }
}

TEST(JsonRecordReaderTest, FieldListWithoutARecord) {
  std::string code;
  // The reader also takes name and string pointer pairs directly, with no record type and no error
  // string.
  const web::JsonStringField fields[] = {{"countryCode", &code}};
  EXPECT_TRUE(web::JsonRecordReader::Read(R"({"countryCode":"KR"})", fields));
  EXPECT_EQ(code, "KR");
}

}  // namespace
