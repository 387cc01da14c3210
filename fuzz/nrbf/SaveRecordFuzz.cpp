// libFuzzer target for the save record on top of the reader: any input either yields a
// record or a reason, and a record that comes out writes and reads back to the same file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/progress/PlayerDataSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto record = PlayerDataSerializer::Deserialize({data, size}, error);
  if (!record) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const std::vector<std::uint8_t> written = PlayerDataSerializer::Serialize(*record);
  const auto again = PlayerDataSerializer::Deserialize(written, error);
  if (!again || PlayerDataSerializer::Serialize(*again) != written) std::abort();
  return 0;
}
