#pragma once
// Appends the little-endian encodings of the format to a byte buffer.

#include <cstdint>
#include <string_view>
#include <vector>

namespace nrbf {

class NrbfOutput {
 public:
  explicit NrbfOutput(std::vector<std::uint8_t>& out) : out_(out) {}

  void u8(std::uint8_t v) { out_.push_back(v); }
  void u16(std::uint16_t v);
  void u32(std::uint32_t v);
  void u64(std::uint64_t v);
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void lengthPrefixedString(std::string_view s);
  void utf8Char(char16_t c);

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace nrbf
