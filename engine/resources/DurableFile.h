#pragma once
// Files that must survive a crash or a full disk whole: written to a temporary file, flushed,
// then renamed over the old one (and the directory flushed), so a reader finds either the
// previous content or the new one, never half of it. Read whole, with a size bound, and moved
// aside when they cannot be understood, so they can still be recovered by hand.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DurableFile {
public:
    enum class ReadStatus { Missing, Read, Failed };
    struct ReadResult {
        ReadStatus status = ReadStatus::Failed;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    // Reads a regular file of at most `maxBytes`.
    static ReadResult Read(const std::string& path, std::size_t maxBytes);

    // Writes `path`.tmp, flushes it to disk, renames it over `path` and flushes the
    // directory. On failure the previous file is untouched and `error` says why.
    static bool WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
    static bool WriteAtomically(const std::string& path, std::string_view text, std::string& error);

    // Renames `path` to `path`.corrupt (or .corrupt.1 to .corrupt.9 when taken, the last
    // being reused). Returns the new path, or an empty string with `error`.
    static std::string MoveAside(const std::string& path, std::string& error);

    // Tests stop a write at a named point ("half-written", "before-rename") to show what a
    // crash there leaves behind.
    static void SetInterruptHookForTests(std::function<void(std::string_view stage)> hook);
};

}  // namespace engine
