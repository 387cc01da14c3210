#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace web {

// One string field of a record and the JSON member that fills it.
struct JsonStringField {
  std::string_view name;
  std::string* value;
};

// A record type lists its fields once as member pointers, e.g.
//   static constexpr std::array<web::JsonMember<LocationData>, 2> kJsonMembers{{
//       {"status", &LocationData::status}, {"countryCode", &LocationData::countryCode}}};
template <class Record>
struct JsonMember {
  std::string_view name;
  std::string Record::*field;
};

// Fills a record of string fields from a JSON object by member name, the way web services'
// answers are read: members without a field are ignored, fields without a member keep what
// they had. Strings land as they are; numbers and booleans land as their JSON text
// ("37.7510" stays "37.7510"), because services send coordinates and counts as numbers.
// A null, an object or an array leaves its field alone.
//
// Text that is not one valid JSON object is refused as a whole: Read returns false, says why
// in *error when given, and changes no field.
class JsonRecordReader {
 public:
  static bool Read(std::string_view text, std::span<const JsonStringField> fields,
                   std::string* error = nullptr);

  template <class Record, std::size_t N>
  static bool Read(std::string_view text, Record& record,
                   const std::array<JsonMember<Record>, N>& members, std::string* error = nullptr) {
    std::vector<JsonStringField> fields;
    fields.reserve(N);
    for (const auto& member : members) fields.push_back({member.name, &(record.*member.field)});
    return Read(text, fields, error);
  }
};

}  // namespace web
