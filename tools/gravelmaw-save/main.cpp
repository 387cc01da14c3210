// gravelmaw-save: what is in a save file, and how to write one.
//   gravelmaw-save dump FILE    prints the record as JSON
//   gravelmaw-save write FILE   reads such JSON on standard input and writes the save file
#include <iostream>
#include <iterator>
#include <string>

#include "game/progress/PlayerDataSerializer.h"
#include "game/progress/SaveFile.h"
#include "tools/gravelmaw-save/SaveJson.h"

namespace {

int usage() {
  std::cerr << "usage: gravelmaw-save dump FILE\n"
               "       gravelmaw-save write FILE < record.json\n";
  return 2;
}

int dump(const std::string& path) {
  const SaveFile::ReadResult file = SaveFile::Read(path);
  if (file.status != SaveFile::ReadStatus::Read) {
    std::cerr << "gravelmaw-save: " << file.error << "\n";
    return 1;
  }
  std::string error;
  const auto record = PlayerDataSerializer::Deserialize(file.bytes, error);
  if (!record) {
    std::cerr << "gravelmaw-save: " << path << " is not a readable save: " << error << "\n";
    return 1;
  }
  // Invalid UTF-8 in a name is shown as U+FFFD rather than refusing the whole dump.
  std::cout << SaveJson::ToJson(*record).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return 0;
}

int write(const std::string& path) {
  PlayerDataSerializeable record;
  try {
    const std::string text{std::istreambuf_iterator<char>(std::cin), {}};
    record = SaveJson::FromJson(nlohmann::ordered_json::parse(text));
  } catch (const std::exception& e) {
    std::cerr << "gravelmaw-save: bad record: " << e.what() << "\n";
    return 1;
  }
  std::string error;
  if (!SaveFile::WriteAtomically(path, PlayerDataSerializer::Serialize(record), error)) {
    std::cerr << "gravelmaw-save: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  const std::string command = argv[1];
  if (command == "dump") return dump(argv[2]);
  if (command == "write") return write(argv[2]);
  return usage();
}
