#include "kits/web/JsonRecordReader.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

namespace web {
namespace {

using Json = nlohmann::json;

// Walks the document event by event, keeping the text of every scalar member of the outer
// object. The event reader hands over a number's source text, which a parsed tree would lose.
class TopLevelScalars final : public nlohmann::json_sax<Json> {
 public:
  std::vector<std::pair<std::string, std::string>> members;
  std::string error;

  bool null() override { return Scalar(std::nullopt); }
  bool boolean(bool value) override { return Scalar(value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override { return Scalar(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Scalar(std::to_string(value)); }
  bool number_float(number_float_t, const string_t& text) override { return Scalar(text); }
  bool string(string_t& value) override { return Scalar(std::move(value)); }
  bool binary(binary_t&) override { return Scalar(std::nullopt); }

  bool start_object(std::size_t) override { return Open(true); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& name) override {
    if (depth_ == 1) pendingKey_ = std::move(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    error = e.what();
    return false;
  }

 private:
  int depth_ = 0;
  std::optional<std::string> pendingKey_;

  bool NotAnObject() {
    error = "JSON text must be an object";
    return false;
  }

  bool Scalar(std::optional<std::string> text) {
    if (depth_ == 0) return NotAnObject();
    if (depth_ == 1 && pendingKey_) {
      if (text) members.emplace_back(std::move(*pendingKey_), std::move(*text));
      pendingKey_.reset();
    }
    return true;
  }

  bool Open(bool isObject) {
    if (depth_ == 0 && !isObject) return NotAnObject();
    if (depth_ == 1) pendingKey_.reset();  // a nested value fills no string field
    ++depth_;
    return true;
  }

  bool Close() {
    --depth_;
    return true;
  }
};

}  // namespace

bool JsonRecordReader::Read(std::string_view text, std::span<const JsonStringField> fields,
                            std::string* error) {
  TopLevelScalars reader;
  const bool ok = Json::sax_parse(text, &reader) && reader.error.empty();
  if (!ok) {
    if (error) *error = reader.error.empty() ? "invalid JSON" : reader.error;
    return false;
  }
  // Later duplicates win, as they would in a parsed object.
  for (auto& [name, value] : reader.members) {
    for (const auto& field : fields) {
      if (field.name == name && field.value) *field.value = value;
    }
  }
  return true;
}

}  // namespace web
