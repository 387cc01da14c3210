/*
 * Hands each save operation to the engine's durable file code, passing paths, errors and results
 * through unchanged; reading alone adds something, the save's size bound as the limit.
 */
#include "game/progress/SaveFile.h"

#include <utility>

SaveFile::ReadResult SaveFile::Read(const std::string& path) { return engine::DurableFile::Read(path, kMaxBytes); }

bool SaveFile::WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
  return engine::DurableFile::WriteAtomically(path, bytes, error);
}

std::string SaveFile::MoveAside(const std::string& path, std::string& error) {
  return engine::DurableFile::MoveAside(path, error);
}

void SaveFile::SetInterruptHookForTests(std::function<void(std::string_view stage)> hook) {
  engine::DurableFile::SetInterruptHookForTests(std::move(hook));
}
