/*
 * Decodes checked counts, length-prefixed strings and single UTF-8 characters on top of the inline
 * fixed-size reads, and throws the errors.
 */
#include "kits/nrbf/NrbfInput.h"

namespace nrbf {

// pos_ is where the cursor stands: a value refused after it was read is reported just past its
// bytes.
void NrbfInput::fail(const std::string& what) const { throw FormatError(what, pos_); }

void NrbfInput::endsInside(const char* what) const { fail(std::string("stream ends inside ") + what); }

std::int32_t NrbfInput::count(const char* what) {
  const std::int32_t n = i32();
  if (n < 0) fail(std::string("negative ") + what);
  return n;
}

std::string NrbfInput::lengthPrefixedString() {
  // Seven bits per byte, low bits first, at most five bytes, and the length is an Int32.
  std::uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    if (shift > 28) fail("string length longer than five bytes");
    const std::uint8_t b = u8();
    // The fifth byte may add only bits 28 to 30, which keeps the length within an Int32. A shorter
    // case: AC 02 gives 44 + (2 << 7) = 300.
    if (shift == 28 && (b & 0xF8) != 0) fail("string length out of range");
    length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) break;
  }
  need(length, "a string");
  std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
  pos_ += length;
  return s;
}

char16_t NrbfInput::utf8Char() {
  const std::uint8_t lead = u8();
  if (lead < 0x80) return lead;
  int extra = 0;
  std::uint32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else {
    fail("character outside the basic multilingual plane or not UTF-8");
  }
  for (int i = 0; i < extra; ++i) {
    const std::uint8_t b = u8();
    if ((b & 0xC0) != 0x80) fail("broken UTF-8 character");
    // C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (b & 0x3F);
  }
  return static_cast<char16_t>(cp);
}

}  // namespace nrbf
