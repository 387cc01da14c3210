#pragma once
// A bounds-checked cursor over the bytes of a stream. Every read either succeeds or
// throws FormatError naming the offset; nothing reads past the end.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "kits/nrbf/NrbfTypes.h"

namespace nrbf {

class NrbfInput {
 public:
  explicit NrbfInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t offset() const { return pos_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }

  std::uint8_t u8();
  std::uint16_t u16();
  std::uint32_t u32();
  std::uint64_t u64();
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  // A count or length: an Int32 that must not be negative.
  std::int32_t count(const char* what);
  // The 7-bit encoded length and UTF-8 bytes of a LengthPrefixedString.
  std::string lengthPrefixedString();
  // One UTF-8 encoded character, as .NET writes a char.
  char16_t utf8Char();

  [[noreturn]] void fail(const std::string& what) const;
  // Throws unless at least n more bytes are there.
  void need(std::size_t n, const char* what) const;

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace nrbf
