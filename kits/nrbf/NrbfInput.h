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

  // The small reads are inline: a stream is mostly made of them.
  std::uint8_t u8() {
    need(1, "a value");
    return bytes_[pos_++];
  }
  std::uint16_t u16() {
    need(2, "a value");
    const auto v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  std::uint32_t u32() {
    need(4, "a value");
    const std::uint8_t* p = bytes_.data() + pos_;
    pos_ += 4;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  std::uint64_t u64() {
    const std::uint64_t low = u32();
    return low | (static_cast<std::uint64_t>(u32()) << 32);
  }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  // A count or length: an Int32 that must not be negative.
  std::int32_t count(const char* what);
  // The 7-bit encoded length and UTF-8 bytes of a LengthPrefixedString.
  std::string lengthPrefixedString();
  // One UTF-8 encoded character, as .NET writes a char.
  char16_t utf8Char();

  [[noreturn]] void fail(const std::string& what) const;
  // Throws unless at least n more bytes are there.
  void need(std::size_t n, const char* what) const {
    if (n > remaining()) [[unlikely]]
      endsInside(what);
  }

 private:
  [[noreturn]] void endsInside(const char* what) const;

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace nrbf
