/*
 * Appends numbers low byte first, and strings and characters in the forms NrbfInput reads back.
 */
#include "kits/nrbf/NrbfOutput.h"

namespace nrbf {

void NrbfOutput::u16(std::uint16_t v) {
  out_.push_back(static_cast<std::uint8_t>(v));
  out_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void NrbfOutput::u32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void NrbfOutput::u64(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void NrbfOutput::lengthPrefixedString(std::string_view s) {
  std::uint32_t length = static_cast<std::uint32_t>(s.size());
  // Seven bits go out per byte, low bits first, with 0x80 set while more follow: 300 becomes AC
  // 02.
  while (length >= 0x80) {
    out_.push_back(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  out_.push_back(static_cast<std::uint8_t>(length));
  out_.insert(out_.end(), s.begin(), s.end());
}

void NrbfOutput::utf8Char(char16_t c) {
  if (c < 0x80) {
    u8(static_cast<std::uint8_t>(c));
  } else if (c < 0x800) {
    u8(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
    u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
  } else {
    // Three bytes cover the rest of a char16_t: 0x20AC becomes E2 82 AC. A surrogate is encoded by
    // itself, not joined into a pair.
    u8(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
    u8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
    u8(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
  }
}

}  // namespace nrbf
