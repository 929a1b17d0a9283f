#pragma once

// A fresh folder per test, removed afterwards, with small file helpers. Paths use the
// system's separator; the images module also takes a backslash as one on POSIX.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "Bytes.h"

class TempDir {
public:
    TempDir()
    {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("slicer-test-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as the program's own texts name it: ending in the separator.
    std::string folderText() const { return (path_ / "").string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes readAll(std::ifstream&& in)
{
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes readFile(const std::string& path)
{
    return readAll(std::ifstream(path, std::ios::binary));
}

// By the path's own name, wide on Windows, which keeps letters that the code page of a
// narrow name may not hold.
inline Bytes readFile(const std::filesystem::path& path)
{
    return readAll(std::ifstream(path, std::ios::binary));
}
