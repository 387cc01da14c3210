#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kits/web/JsonRecordReader.h"

namespace engine {
class Component;
class Dropdown;
class Sprite;
}  // namespace engine

// The country service: every player and bot carries a two-letter country code, shown as a
// flag beside its name. Holds the table of codes and display names, the flag lookup, random
// countries for bots, and the detection of the device's country from its IP address.
class CountriesFlags {
 public:
  // Every supported code, in alphabetical order; a member's value is its index in every list
  // built from it (the country drop-downs among them).
  enum class CountriesNames : std::int32_t {
    AD, AE, AF, AG, AI, AL, AM, AO, AQ, AR, AS, AT,
    AU, AW, AX, AZ, BA, BB, BD, BE, BF, BG, BH, BI,
    BJ, BL, BM, BN, BO, BQ, BR, BS, BT, BV, BW, BY,
    BZ, CA, CC, CD, CF, CG, CH, CI, CK, CL, CM, CN,
    CO, CR, CU, CV, CW, CX, CY, CZ, DE, DJ, DK, DM,
    DO, DZ, EC, EE, EG, EH, ER, ES, ET, FI, FJ, FK,
    FM, FO, FR, GA, GB, GD, GE, GF, GG, GH, GI, GL,
    GM, GN, GP, GQ, GR, GS, GT, GU, GW, GY, HK, HM,
    HN, HR, HT, HU, ID, IE, IL, IM, IN, IO, IQ, IR,
    IS, IT, JE, JM, JO, JP, KE, KG, KH, KI, KM, KN,
    KP, KR, KW, KY, KZ, LA, LB, LC, LI, LK, LR, LS,
    LT, LU, LV, LY, MA, MC, MD, ME, MF, MG, MH, MK,
    ML, MM, MN, MO, MP, MQ, MR, MS, MT, MU, MV, MW,
    MX, MY, MZ, NA, NC, NE, NF, NG, NI, NL, NO, NP,
    NR, NU, NZ, OM, PA, PE, PF, PG, PH, PK, PL, PM,
    PN, PR, PS, PT, PW, PY, QA, RE, RO, RS, RU, RW,
    SA, SB, SC, SD, SE, SG, SH, SI, SJ, SK, SL, SM,
    SN, SO, SR, SS, ST, SV, SX, SY, SZ, TC, TD, TF,
    TG, TH, TJ, TK, TL, TM, TN, TO, TR, TT, TV, TW,
    TZ, UA, UG, UM, US, UY, UZ, VA, VC, VE, VG, VI,
    VN, VU, WF, WS, YE, YT, ZA, ZM, ZW,
  };
  static constexpr std::int32_t kCountryCount = 249;

  // The geolocation service's answer, one string per JSON member of the same name.
  struct LocationData {
    std::string status, country, countryCode, region, regionName, city, zip, lat, lon, timezone,
        isp, org, query;

    static const std::array<web::JsonMember<LocationData>, 13> kJsonMembers;
  };
  // Called once when the location request ends: no data and true on a network error.
  using LocationCallback = std::function<void(std::optional<LocationData> data, bool isNetworkError)>;

  // Code -> display name, every name with its leading blank (" Andorra"); codes compared
  // exactly, letter case included.
  static const std::map<std::string, std::string, std::less<>>& countryCodes_NamesMapping();

  // The upper-case code of a member ("AD"), or of the member with that value ("" when none).
  static std::string_view CodeOf(CountriesNames country);
  static std::string_view CodeOf(std::int32_t index);

  // Flag images live in the engine's resource store as "Flags/<code>", one per code plus
  // "us"; the store ignores letter case, so "US" and "us" find the same picture.
  static constexpr const char* kFlagsFolder = "Flags";
  // Registers the pictures of a folder ("de.png", ...) as flags; returns how many.
  static int RegisterFlagImages(const std::string& directory);

  // The flag of the code; the flag "us" for an empty code; nullptr for a code without one.
  static std::shared_ptr<engine::Sprite> LoadFlag(std::string_view CountryShortCode);
  // The flag of the member with that value (nullptr outside 0..248).
  static std::shared_ptr<engine::Sprite> LoadFlag(std::int32_t name);
  static std::shared_ptr<engine::Sprite> getRandomConuntryFlag();

  // The table's name for the code; for a code not in the table, logs it and answers
  // "United States" (without the blank: not the table's own name for US).
  static std::string GetNameOfCountry(std::string_view CountryShortCode);
  // The code (not the name) of a uniformly random country, territories included.
  static std::string GetRandomCountryName();

  // The index of the first option whose text is exactly `name`; -1 when there is no list, no
  // name or no such option.
  static std::int32_t GetIndexByName(const engine::Dropdown* dropDown, std::string_view name);

  // Where the location request goes and how long it may take. The service must answer a
  // plain GET with a JSON object carrying LocationData's members.
  static constexpr const char* kDefaultGeolocationEndpoint = "http://ip-api.com/json";
  static std::string geolocationEndpoint;
  static std::chrono::milliseconds geolocationTimeout;

  // Starts the location request as a waiting sequence of `runner`, which polls it every
  // 0.1 s on the main thread and then calls Done exactly once. An answer that is not JSON
  // ends it with a log line and no call; a runner destroyed first means no call either.
  static void GetLocation(engine::Component& runner, LocationCallback Done);
};

