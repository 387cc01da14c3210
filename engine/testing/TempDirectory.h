#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

// A fresh directory for one test (a data directory, say), removed with everything in it when
// the test ends.
class TempDirectory {
public:
    explicit TempDirectory(const std::string& prefix = "gravelmaw")
        : TempDirectory(prefix, std::filesystem::temp_directory_path()) {}
    // Under `base` instead of the system's temporary directory.
    TempDirectory(const std::string& prefix, const std::filesystem::path& base) {
        std::string pattern = (base / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDirectory() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace engine
