/*
 * Ties country codes, display names and flag sprites together, and asks a web service for the
 * player's location. One constant table, indexed by the CountriesNames value, feeds both the
 * lookup by index and the map from code to name. Flag loading by index or at random goes through
 * the checked index lookup and ends in the loader that takes a code. The location request runs as
 * a coroutine on a component given by the caller and answers through a callback, so nothing here
 * waits for the network.
 */
#include "game/lobby/CountriesFlags.h"

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Sprite.h"
#include "kits/web/WebRequest.h"

namespace {

// One row of the table. Its place is all that links it to an enum member, so a row may be added,
// moved or removed only together with that member.
struct CountryEntry {
  const char* code;
  const char* name;
};

// In the order of CountriesNames; each name keeps the blank that the lists show before it.
constexpr CountryEntry kCountries[CountriesFlags::kCountryCount] = {
    {"AD", " Andorra"},
    {"AE", " United Arab Emirates"},
    {"AF", " Afghanistan"},
    {"AG", " Antigua and Barbuda"},
    {"AI", " Anguilla"},
    {"AL", " Albania"},
    {"AM", " Armenia"},
    {"AO", " Angola"},
    {"AQ", " Antarctica"},
    {"AR", " Argentina"},
    {"AS", " American Samoa"},
    {"AT", " Austria"},
    {"AU", " Australia"},
    {"AW", " Aruba"},
    {"AX", " Åland Islands"},
    {"AZ", " Azerbaijan"},
    {"BA", " Bosnia and Herzegovina"},
    {"BB", " Barbados"},
    {"BD", " Bangladesh"},
    {"BE", " Belgium"},
    {"BF", " Burkina Faso"},
    {"BG", " Bulgaria"},
    {"BH", " Bahrain"},
    {"BI", " Burundi"},
    {"BJ", " Benin"},
    {"BL", " Saint Barthélemy"},
    {"BM", " Bermuda"},
    {"BN", " Brunei Darussalam"},
    {"BO", " Bolivia"},
    {"BQ", " Bonaire"},
    {"BR", " Brazil"},
    {"BS", " Bahamas"},
    {"BT", " Bhutan"},
    {"BV", " Bouvet Island"},
    {"BW", " Botswana"},
    {"BY", " Belarus"},
    {"BZ", " Belize"},
    {"CA", " Canada"},
    {"CC", " Cocos (Keeling) Islands"},
    {"CD", " Congo"},
    {"CF", " Central African Republic"},
    {"CG", " Congo"},
    {"CH", " Switzerland"},
    {"CI", " Côte d'Ivoire"},
    {"CK", " Cook Islands"},
    {"CL", " Chile"},
    {"CM", " Cameroon"},
    {"CN", " China"},
    {"CO", " Colombia"},
    {"CR", " Costa Rica"},
    {"CU", " Cuba"},
    {"CV", " Cabo Verde"},
    {"CW", " Curaçao"},
    {"CX", " Christmas Island"},
    {"CY", " Cyprus"},
    {"CZ", " Czech Republic"},
    {"DE", " Germany"},
    {"DJ", " Djibouti"},
    {"DK", " Denmark"},
    {"DM", " Dominica"},
    {"DO", " Dominican Republic"},
    {"DZ", " Algeria"},
    {"EC", " Ecuador"},
    {"EE", " Estonia"},
    {"EG", " Egypt"},
    {"EH", " Western Sahara"},
    {"ER", " Eritrea"},
    {"ES", " Spain"},
    {"ET", " Ethiopia"},
    {"FI", " Finland"},
    {"FJ", " Fiji"},
    {"FK", " Falkland Islands (Malvinas)"},
    {"FM", " Micronesia"},
    {"FO", " Faroe Islands"},
    {"FR", " France"},
    {"GA", " Gabon"},
    {"GB", " United Kingdom of Great Britain"},
    {"GD", " Grenada"},
    {"GE", " Georgia"},
    {"GF", " French Guiana"},
    {"GG", " Guernsey"},
    {"GH", " Ghana"},
    {"GI", " Gibraltar"},
    {"GL", " Greenland"},
    {"GM", " Gambia"},
    {"GN", " Guinea"},
    {"GP", " Guadeloupe"},
    {"GQ", " Equatorial Guinea"},
    {"GR", " Greece"},
    {"GS", " South Georgia and the South Sandwich Islands"},
    {"GT", " Guatemala"},
    {"GU", " Guam"},
    {"GW", " Guinea-Bissau"},
    {"GY", " Guyana"},
    {"HK", " Hong Kong"},
    {"HM", " Heard Island and McDonald Islands"},
    {"HN", " Honduras"},
    {"HR", " Croatia"},
    {"HT", " Haiti"},
    {"HU", " Hungary"},
    {"ID", " Indonesia"},
    {"IE", " Ireland"},
    {"IL", " Israel"},
    {"IM", " Isle of Man"},
    {"IN", " India"},
    {"IO", " British Indian Ocean Territory"},
    {"IQ", " Iraq"},
    {"IR", " Iran"},
    {"IS", " Iceland"},
    {"IT", " Italy"},
    {"JE", " Jersey"},
    {"JM", " Jamaica"},
    {"JO", " Jordan"},
    {"JP", " Japan"},
    {"KE", " Kenya"},
    {"KG", " Kyrgyzstan"},
    {"KH", " Cambodia"},
    {"KI", " Kiribati"},
    {"KM", " Comoros"},
    {"KN", " Saint Kitts and Nevis"},
    {"KP", " Korea"},
    {"KR", " Korea"},
    {"KW", " Kuwait"},
    {"KY", " Cayman Islands"},
    {"KZ", " Kazakhstan"},
    {"LA", " Lao People's Democratic Republic"},
    {"LB", " Lebanon"},
    {"LC", " Saint Lucia"},
    {"LI", " Liechtenstein"},
    {"LK", " Sri Lanka"},
    {"LR", " Liberia"},
    {"LS", " Lesotho"},
    {"LT", " Lithuania"},
    {"LU", " Luxembourg"},
    {"LV", " Latvia"},
    {"LY", " Libya"},
    {"MA", " Morocco"},
    {"MC", " Monaco"},
    {"MD", " Moldova"},
    {"ME", " Montenegro"},
    {"MF", " Saint Martin (French part)"},
    {"MG", " Madagascar"},
    {"MH", " Marshall Islands"},
    {"MK", " Macedonia"},
    {"ML", " Mali"},
    {"MM", " Myanmar"},
    {"MN", " Mongolia"},
    {"MO", " Macao"},
    {"MP", " Northern Mariana Islands"},
    {"MQ", " Martinique"},
    {"MR", " Mauritania"},
    {"MS", " Montserrat"},
    {"MT", " Malta"},
    {"MU", " Mauritius"},
    {"MV", " Maldives"},
    {"MW", " Malawi"},
    {"MX", " Mexico"},
    {"MY", " Malaysia"},
    {"MZ", " Mozambique"},
    {"NA", " Namibia"},
    {"NC", " New Caledonia"},
    {"NE", " Niger"},
    {"NF", " Norfolk Island"},
    {"NG", " Nigeria"},
    {"NI", " Nicaragua"},
    {"NL", " Netherlands"},
    {"NO", " Norway"},
    {"NP", " Nepal"},
    {"NR", " Nauru"},
    {"NU", " Niue"},
    {"NZ", " New Zealand"},
    {"OM", " Oman"},
    {"PA", " Panama"},
    {"PE", " Peru"},
    {"PF", " French Polynesia"},
    {"PG", " Papua New Guinea"},
    {"PH", " Philippines"},
    {"PK", " Pakistan"},
    {"PL", " Poland"},
    {"PM", " Saint Pierre and Miquelon"},
    {"PN", " Pitcairn"},
    {"PR", " Puerto Rico"},
    {"PS", " Palestine"},
    {"PT", " Portugal"},
    {"PW", " Palau"},
    {"PY", " Paraguay"},
    {"QA", " Qatar"},
    {"RE", " Réunion"},
    {"RO", " Romania"},
    {"RS", " Serbia"},
    {"RU", " Russian Federation"},
    {"RW", " Rwanda"},
    {"SA", " Saudi Arabia"},
    {"SB", " Solomon Islands"},
    {"SC", " Seychelles"},
    {"SD", " Sudan"},
    {"SE", " Sweden"},
    {"SG", " Singapore"},
    {"SH", " Saint Helena"},
    {"SI", " Slovenia"},
    {"SJ", " Svalbard and Jan Mayen"},
    {"SK", " Slovakia"},
    {"SL", " Sierra Leone"},
    {"SM", " San Marino"},
    {"SN", " Senegal"},
    {"SO", " Somalia"},
    {"SR", " Suriname"},
    {"SS", " South Sudan"},
    {"ST", " Sao Tome and Principe"},
    {"SV", " El Salvador"},
    {"SX", " Sint Maarten (Dutch part)"},
    {"SY", " Syrian Arab Republic"},
    {"SZ", " Swaziland"},
    {"TC", " Turks and Caicos Islands"},
    {"TD", " Chad"},
    {"TF", " French Southern Territories"},
    {"TG", " Togo"},
    {"TH", " Thailand"},
    {"TJ", " Tajikistan"},
    {"TK", " Tokelau"},
    {"TL", " Timor-Leste"},
    {"TM", " Turkmenistan"},
    {"TN", " Tunisia"},
    {"TO", " Tonga"},
    {"TR", " Turkey"},
    {"TT", " Trinidad and Tobago"},
    {"TV", " Tuvalu"},
    {"TW", " Taiwan"},
    {"TZ", " Tanzania"},
    {"UA", " Ukraine"},
    {"UG", " Uganda"},
    {"UM", " United States Minor Outlying Islands"},
    {"US", " United States of America"},
    {"UY", " Uruguay"},
    {"UZ", " Uzbekistan"},
    {"VA", " Holy See"},
    {"VC", " Saint Vincent and the Grenadines"},
    {"VE", " Venezuela"},
    {"VG", " Virgin Islands British"},
    {"VI", " Virgin Islands U.S."},
    {"VN", " Viet Nam"},
    {"VU", " Vanuatu"},
    {"WF", " Wallis and Futuna"},
    {"WS", " Samoa"},
    {"YE", " Yemen"},
    {"YT", " Mayotte"},
    {"ZA", " South Africa"},
    {"ZM", " Zambia"},
    {"ZW", " Zimbabwe"},
};

// Catches a row added or dropped before US without the same change in the enum, which would shift
// every later country to a wrong code.
static_assert(std::string_view(kCountries[static_cast<int>(CountriesFlags::CountriesNames::US)].code) == "US");
// With fewer rows than kCountryCount, the array would end in entries with null pointers; checking
// the last code stops the build in that case. Too many rows do not compile in the first place.
static_assert(std::string_view(kCountries[CountriesFlags::kCountryCount - 1].code) == "ZW");

// The wait between two looks at the request. An answer that arrives 0.25 s after sending is
// noticed at about 0.3 s.
constexpr float kPollSeconds = 0.1f;

// The arguments are taken by value because the coroutine goes on after GetLocation has returned,
// when references to the caller's objects could dangle. Done gets no data and true after a network
// error, or the data and false after a readable answer. It may be empty, so it is tested before
// each call.
engine::Task RunLocationRequest(std::string endpoint, std::chrono::milliseconds timeout,
                                CountriesFlags::LocationCallback Done) {
  // The request lives in this sequence: when the runner goes, the request is abandoned too.
  web::WebRequest request(std::move(endpoint));
  // The limit is set before sending so that it is in place when the request starts.
  request.SetTimeout(timeout);
  request.Send();
  while (!request.IsDone()) co_await engine::WaitForSeconds{kPollSeconds};

  const web::WebResponse& response = request.Response();
  // This branch is for requests that failed on the network; an answer with an error status goes on
  // to the reader below.
  if (response.isNetworkError) {
    engine::Debug::LogWarning("Error While Sending: " + response.error);
    if (Done) Done(std::nullopt, true);
    co_return;
  }
  // An error status still carries a body worth reading; only unreadable text is dropped.
  CountriesFlags::LocationData data;
  std::string error;
  // The member table tells the reader which JSON name fills which field.
  if (!web::JsonRecordReader::Read(response.text, data, CountriesFlags::LocationData::kJsonMembers, &error)) {
    engine::Debug::LogError("Location answer is not JSON (status " + std::to_string(response.responseCode) +
                            "): " + error);
    co_return;
  }
  // False means only that the network did not fail. An answer with status 404 and a readable JSON
  // body also arrives here, so callers should look at the data itself before relying on it.
  if (Done) Done(std::move(data), false);
}

}  // namespace

using LocationData = CountriesFlags::LocationData;
// Pairs each JSON name with the field that receives it. A new field needs a row here and a larger
// array size, both here and in the declaration: a size left too large adds an empty row, and one
// too small does not compile.
const std::array<web::JsonMember<LocationData>, 13> LocationData::kJsonMembers{{
    {"status", &LocationData::status},
    {"country", &LocationData::country},
    {"countryCode", &LocationData::countryCode},
    {"region", &LocationData::region},
    {"regionName", &LocationData::regionName},
    {"city", &LocationData::city},
    {"zip", &LocationData::zip},
    {"lat", &LocationData::lat},
    {"lon", &LocationData::lon},
    {"timezone", &LocationData::timezone},
    {"isp", &LocationData::isp},
    {"org", &LocationData::org},
    {"query", &LocationData::query},
}};

// Both settings can be changed while the program runs. GetLocation copies them when it is called,
// so a change affects later requests and leaves a running one as it was.
std::string CountriesFlags::geolocationEndpoint = kDefaultGeolocationEndpoint;
std::chrono::milliseconds CountriesFlags::geolocationTimeout = web::WebRequest::kDefaultTimeout;

// Built from the table on the first call and shared afterwards. The codes are unique keys but the
// names are not: CD and CG both give " Congo", and KP and KR both give " Korea", so a name cannot
// always be turned back into its code.
const std::map<std::string, std::string, std::less<>>& CountriesFlags::countryCodes_NamesMapping() {
  // The map is allocated once and never deleted, so the returned reference stays valid even while
  // other static objects are being destroyed at exit. Initialising a local static also makes the
  // first call from several threads build it only once.
  static const auto* const mapping = [] {
    auto* built = new std::map<std::string, std::string, std::less<>>();
    for (const auto& entry : kCountries) built->emplace(entry.code, entry.name);
    return built;
  }();
  return *mapping;
}

// The cast leads to the index version, so an enum value made from an unchecked number is still
// tested against the range.
std::string_view CountriesFlags::CodeOf(CountriesNames country) { return CodeOf(static_cast<std::int32_t>(country)); }

// Accepts 0 to kCountryCount - 1: 0 gives "AD", while -1 and kCountryCount give an empty view. The
// view points at a string literal, so callers may keep it as long as they like.
std::string_view CountriesFlags::CodeOf(std::int32_t index) {
  if (index < 0 || index >= kCountryCount) return {};
  return kCountries[index].code;
}

// Uses the same folder name that LoadFlag puts before the code, so the two must change together.
// The result is passed on from RegisterFolder unchanged.
int CountriesFlags::RegisterFlagImages(const std::string& directory) {
  return engine::Resources::RegisterFolder(directory, kFlagsFolder);
}

// An empty code stands for "us". Any other code is used as it is, with its case kept: "FR" asks
// for kFlagsFolder followed by "/FR".
std::shared_ptr<engine::Sprite> CountriesFlags::LoadFlag(std::string_view CountryShortCode) {
  const std::string_view code = CountryShortCode.empty() ? std::string_view("us") : CountryShortCode;
  return engine::Resources::Load<engine::Sprite>(std::string(kFlagsFolder) + "/" + std::string(code));
}

// The empty code must be caught here, because the overload for codes would turn it into the "us"
// flag.
std::shared_ptr<engine::Sprite> CountriesFlags::LoadFlag(std::int32_t name) {
  const std::string_view code = CodeOf(name);
  if (code.empty()) return nullptr;  // not a member: no flag rather than the "us" default
  return LoadFlag(code);
}

// The random index passes through the checked overload, so a number outside the table could only
// give a null sprite, never a read past its end.
std::shared_ptr<engine::Sprite> CountriesFlags::getRandomConuntryFlag() {
  return LoadFlag(engine::Random::Range(0, kCountryCount));
}

// Returns the place of the first option whose text equals the name, or -1 for a null dropdown, an
// empty name or no match. The comparison is exact, so case and the leading blank count: "Chad"
// does not match an option that reads " Chad".
std::int32_t CountriesFlags::GetIndexByName(const engine::Dropdown* dropDown, std::string_view name) {
  if (!dropDown || name.empty()) return -1;
  const auto& options = dropDown->options;
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i].text == name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// Codes are matched with their case, as the table has them: "FR" gives " France" with its leading
// blank, while "fr" is unknown.
std::string CountriesFlags::GetNameOfCountry(std::string_view CountryShortCode) {
  const auto& mapping = countryCodes_NamesMapping();
  // The map's transparent comparison lets find take the view directly, without building a string
  // first.
  if (auto found = mapping.find(CountryShortCode); found != mapping.end()) return found->second;
  engine::Debug::Log("CountryShortCode " + std::string(CountryShortCode));
  // The fallback for an unknown or empty code is a text of its own, without the leading blank and
  // different from the table's name for US.
  return "United States";
}

// Returns a two-letter code such as "FR", not a display name; GetNameOfCountry turns it into one.
std::string CountriesFlags::GetRandomCountryName() {
  return std::string(CodeOf(engine::Random::Range(0, kCountryCount)));
}

// Returns without waiting for the answer, and Done is called later from the runner's coroutine.
// Whatever the callback refers to must therefore still exist at that time.
void CountriesFlags::GetLocation(engine::Component& runner, LocationCallback Done) {
  runner.StartCoroutine(RunLocationRequest(geolocationEndpoint, geolocationTimeout, std::move(Done)));
}

