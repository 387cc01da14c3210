/*
 * Checks how advert settings are read from key and value text, from a JSON file in the data
 * directory and from an environment variable. The base fixture resets the shared settings around
 * each test and points the data directory at a scratch one. A test therefore writes its inputs
 * first, calls Set or Load, and reads the outcome through settings().
 */
#include <stdlib.h>

#include <fstream>

#include "tests/kits/ads/AdsTestSupport.h"

using ads::AdSettings;

namespace {

class AdSettingsTest : public adstest::AdsTest {};

TEST_F(AdSettingsTest, KeysAndValuesAreReadOrRefusedWithTheKeyNamed) {
    struct Case {
        const char* key;
        const char* value;
        bool accepted;
    };
    const Case cases[] = {
        {"second.fill", "false", true}, {"first.fail", "yes", true},   {"second.skip", "1", true},
        {"first.loadSeconds", "2.5", true}, {"videoSeconds", "7", true}, {"closableAfter", "0", true},
        {"second.fill", "maybe", false},  {"first.loadSeconds", "-1", false}, {"videoSeconds", "0", false},
        {"third.fill", "true", false},    {"second.colour", "red", false}, {"volume", "3", false},
    };
    // The refused rows come after the accepted ones on purpose: videoSeconds is set to 7 and then
    // refused 0, so the 7 expected below also shows that a refusal changes nothing.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AdSettings::Set(c.key, c.value, error), c.accepted) << c.key << "=" << c.value;
        if (!c.accepted) {
            EXPECT_NE(error.find(c.key), std::string::npos) << error;
        }
    }
    EXPECT_FALSE(settings().second.fill);
    EXPECT_TRUE(settings().first.fail);
    EXPECT_TRUE(settings().second.skip);
    EXPECT_FLOAT_EQ(settings().first.loadSeconds, 2.5f);
    EXPECT_FLOAT_EQ(settings().videoSeconds, 7);
    EXPECT_FLOAT_EQ(settings().closableAfter, 0);
}

TEST_F(AdSettingsTest, TheEnvironmentOverridesTheFileInTheDataDirectory) {
    std::ofstream(dir.path() + "/" + AdSettings::fileName())
        << R"({"first": {"fill": false, "loadSeconds": 1}, "second": {"skip": true}, "testDevices": ["AB12", "cd34"]})";
    ::setenv(AdSettings::environmentVariable(), "first.fill=true, second.fail=true", 1);
    std::string error;
    // The result is kept and asserted only after the variable is removed, because a failing ASSERT
    // returns at once and would leave the variable set for later tests.
    const bool ok = AdSettings::Load(error);
    ::unsetenv(AdSettings::environmentVariable());
    ASSERT_TRUE(ok) << error;
    EXPECT_TRUE(settings().first.fill);  // the environment's word
    // The fixture had set this to 0, so 1 can only come from the file.
    EXPECT_FLOAT_EQ(settings().first.loadSeconds, 1);
    EXPECT_TRUE(settings().second.skip);
    EXPECT_TRUE(settings().second.fail);
    EXPECT_EQ(settings().testDevices, (std::vector<std::string>{"AB12", "cd34"}));
}

TEST_F(AdSettingsTest, AFileThatIsNotJsonOrHasBadValuesIsReported) {
    std::ofstream(dir.path() + "/" + AdSettings::fileName()) << R"({"second": {"fill": "often"}})";
    std::string error;
    EXPECT_FALSE(AdSettings::Load(error));
    EXPECT_NE(error.find("second.fill"), std::string::npos) << error;
    EXPECT_TRUE(settings().second.fill) << "a bad value leaves the default";

    // Opening for output truncates, so this replaces the first file.
    std::ofstream(dir.path() + "/" + AdSettings::fileName()) << "fill = never";
    error.clear();
    EXPECT_FALSE(AdSettings::Load(error));
    EXPECT_NE(error.find("not a JSON object"), std::string::npos) << error;
}

}  // namespace
