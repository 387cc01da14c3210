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
    explicit TempDirectory(const std::string& prefix = "gravelmaw") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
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
