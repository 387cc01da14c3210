#pragma once
// Writes an object graph as the .NET binary serialiser does: a header, then the root and
// every object it reaches in the order first met (breadth first), numbered afresh in that
// order; each string inline where first met and by reference after; the first object of a
// class with its full member list and the following ones reusing it by id; a library
// record before the first record that names the library; runs of nulls in arrays as the
// shortest null record; a message end. Objects the root does not reach are not written.

#include <cstdint>
#include <vector>

#include "kits/nrbf/NrbfGraph.h"

namespace nrbf {

class NrbfWriter {
 public:
  // Throws std::invalid_argument when the graph cannot be written (a missing root or
  // target, a value that does not fit its member's type, a member count that does not
  // match the class).
  static std::vector<std::uint8_t> write(const NrbfGraph& graph);
  static void write(const NrbfGraph& graph, std::vector<std::uint8_t>& out);
};

}  // namespace nrbf
