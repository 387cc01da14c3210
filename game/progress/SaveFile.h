#pragma once
// The save file on disk: read whole, written so that a crash or a full disk can never
// leave a half-written save (temporary file, flushed, then renamed over the old one), and
// moved aside when it cannot be read, so that it can still be recovered by hand. The file
// work itself is the engine's DurableFile; this adds the save's size bound.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/DurableFile.h"

class SaveFile {
 public:
  // A save record takes a few kilobytes; anything beyond this is not ours.
  static constexpr std::size_t kMaxBytes = 16u << 20;

  using ReadStatus = engine::DurableFile::ReadStatus;
  using ReadResult = engine::DurableFile::ReadResult;
  static ReadResult Read(const std::string& path);

  // Writes `path`.tmp, flushes it to disk, renames it over `path` and flushes the
  // directory. On failure the previous file is untouched and `error` says why.
  static bool WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

  // Renames `path` to `path`.corrupt (or .corrupt.1 to .corrupt.9 when taken, the last
  // being reused). Returns the new path, or an empty string with `error`.
  static std::string MoveAside(const std::string& path, std::string& error);

  // Tests stop a save at a named point ("half-written", "before-rename") to show what a
  // crash there leaves behind. Not for the game's use.
  static void SetInterruptHookForTests(std::function<void(std::string_view stage)> hook);
};
