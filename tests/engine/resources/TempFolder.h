/*
 * Gives a test real files on disk: the constructor makes a uniquely named folder, the write
 * methods put files below it, and the destructor deletes the whole tree. Paths passed in are
 * relative to that folder, and missing subfolders are created on the way.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

// A fresh folder under the system's temporary directory, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        std::string unique = std::to_string(rd()) + std::to_string(rd());
        path_ = std::filesystem::temp_directory_path() / ("gm-resources-" + unique);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload reports failure without throwing a filesystem error, which must
        // not leave a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& relative) const { return (path_ / relative).string(); }

    void Write(const std::string& relative, const std::string& content) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        // Binary mode keeps the bytes as given, with no line-end translation on Windows.
        std::ofstream(path_ / relative, std::ios::binary) << content;
    }
    // A PNG of w x h pixels, each pixel's red the column and green the row.
    void WritePng(const std::string& relative, int w, int h) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        std::vector<unsigned char> px(static_cast<size_t>(w * h * 4));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows are packed without padding, four bytes per pixel. In a 5 x 3 picture,
                // column 4 of row 2 starts at byte (2 * 5 + 4) * 4 = 56 of 60.
                unsigned char* p = &px[static_cast<size_t>((y * w + x) * 4)];
                p[0] = static_cast<unsigned char>(x);
                p[1] = static_cast<unsigned char>(y);
                p[2] = 7;
                p[3] = 255;
            }
        // The last argument is the length of one row in bytes and must match the packing above.
        stbi_write_png(file(relative).c_str(), w, h, 4, px.data(), w * 4);
    }

private:
    std::filesystem::path path_;
};
