#pragma once
// Reads an MS-NRBF stream into an object graph. The reader accepts what real writers emit
// (class records reused by id, string references, every null record, libraries anywhere,
// forward references, binary and single arrays) and rejects anything else with a message,
// never reading past the input nor allocating more than the input can describe.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "kits/nrbf/NrbfGraph.h"

namespace nrbf {

struct NrbfReaderLimits {
  // How deeply records may nest inline (an object written inside another's members).
  std::size_t maxDepth = 64;
};

struct NrbfReadResult {
  std::optional<NrbfGraph> graph;  // set on success
  std::string error;               // why it failed, with the byte offset
  explicit operator bool() const { return graph.has_value(); }
};

class NrbfReader {
 public:
  static NrbfReadResult read(std::span<const std::uint8_t> bytes,
                             const NrbfReaderLimits& limits = {});
};

}  // namespace nrbf
