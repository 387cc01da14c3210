/*
 * Reads, replaces and sets aside whole files with POSIX calls, reporting failures through an error
 * string. A write passes through writeAll, fsync, close and rename in that order, and the rename
 * happens only when the earlier steps succeeded. Writers of one path share the same temporary
 * name, so two such writes must not overlap. The only lasting state is the process-wide test hook,
 * which checkpoint calls between the steps.
 */
#include "engine/resources/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace engine {

namespace {

std::function<void(std::string_view)>& interruptHook() {
    static std::function<void(std::string_view)> hook;
    return hook;
}

void checkpoint(std::string_view stage) {
    // Calling an empty std::function throws, so without a hook this does nothing.
    if (interruptHook()) interruptHook()(stage);
}

std::string systemError(const std::string& what, const std::string& path) {
    // Reads errno, so it must be called before another system call can overwrite the reason.
    return what + " " + path + ": " + std::strerror(errno);
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal arrived before any byte was written; the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked: if 4096 of 10000 go out, the next round offers
        // the remaining 5904.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A rename is only durable once the directory that holds the name is on disk too.
void syncDirectory(const std::string& path) {
    const std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent path, which means the current directory.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Not reported to the caller: by now the rename has already succeeded.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

DurableFile::ReadResult DurableFile::Read(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a file that does not exist counts as Missing, so callers can tell a first run from
        // a file that is there but cannot be opened. Later error paths rely on the default status,
        // Failed.
        result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = systemError("cannot open", path);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = "not a regular file: " + path;
        ::close(fd);
        return result;
    }
    // Checked before the buffer is sized, so an oversized file costs no memory; exactly `maxBytes`
    // is still accepted.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        result.error = "file too large (" + std::to_string(info.st_size) + " bytes): " + path;
        ::close(fd);
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < result.bytes.size()) {
        const ssize_t n = ::read(fd, result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before the size fstat gave, so it shrank meanwhile; the count
        // check below turns that into a failure instead of returning a partial file.
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got != result.bytes.size()) {
        result.bytes.clear();
        result.error = "read failed for " + path;
        return result;
    }
    result.status = ReadStatus::Read;
    return result;
}

bool DurableFile::WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = systemError("cannot create", temp);
        return false;
    }
    // Written in two parts only so that the hook can run with half the content on disk; 5 bytes
    // split into 2 and 3.
    const std::size_t half = bytes.size() / 2;
    bool ok = writeAll(fd, bytes.data(), half);
    if (ok) checkpoint("half-written");
    ok = ok && writeAll(fd, bytes.data() + half, bytes.size() - half);
    if (!ok) error = systemError("cannot write", temp);
    // The data must reach the disk before the rename, or a crash could leave the new name pointing
    // at incomplete content.
    if (ok && ::fsync(fd) != 0) {
        error = systemError("cannot flush", temp);
        ok = false;
    }
    // Closes on every path, but an earlier error keeps its own message.
    if (::close(fd) != 0 && ok) {
        error = systemError("cannot close", temp);
        ok = false;
    }
    if (ok) checkpoint("before-rename");
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = systemError("cannot replace", path);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(path);
    return true;
}

bool DurableFile::WriteAtomically(const std::string& path, std::string_view text, std::string& error) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return WriteAtomically(path, std::span<const std::uint8_t>(data, text.size()), error);
}

std::string DurableFile::MoveAside(const std::string& path, std::string& error) {
    std::string target = path + ".corrupt";
    // Each round tests the current candidate and moves to the next: with .corrupt and .corrupt.1
    // taken it stops at .corrupt.2. After the ninth round .corrupt.9 is used untested, and the
    // rename replaces it.
    for (int i = 1; i <= 9 && std::filesystem::exists(target); ++i) target = path + ".corrupt." + std::to_string(i);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = systemError("cannot move aside", path);
        return {};
    }
    syncDirectory(path);
    return target;
}

void DurableFile::SetInterruptHookForTests(std::function<void(std::string_view stage)> hook) {
    interruptHook() = std::move(hook);
}

}  // namespace engine
