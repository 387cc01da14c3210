// libFuzzer target for the MS-NRBF reader. Whatever the input, the reader must return
// (a graph or an error) without crashing, and a graph it returns must survive the writer:
// if the writer accepts it, its stream must read back and write again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "kits/nrbf/NrbfReader.h"
#include "kits/nrbf/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nrbf::NrbfReadResult read = nrbf::NrbfReader::read({data, size});
  if (!read) return 0;
  std::vector<std::uint8_t> written;
  try {
    written = nrbf::NrbfWriter::write(*read.graph);
  } catch (const std::invalid_argument&) {
    return 0;  // a graph the writer cannot express (say, a Decimal that is not a number)
  }
  const nrbf::NrbfReadResult again = nrbf::NrbfReader::read(written);
  if (!again) std::abort();
  if (nrbf::NrbfWriter::write(*again.graph) != written) std::abort();
  return 0;
}
