#pragma once

#include <cstddef>
#include <cstdint>

#include "Text.h"

// What the images module asks of the operating system: files and the display's depth.
// One side of this seam is built for Win32, the other for POSIX.
namespace sys {

// An open file; move-only, closed when it goes.
class File {
public:
    File() = default;
    ~File() { close(); }
    File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = invalid; }
    File& operator=(File&& other) noexcept
    {
        if (this != &other) {
            close();
            handle_ = other.handle_;
            other.handle_ = invalid;
        }
        return *this;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Existing file, read only; others may read it meanwhile but not write it.
    static File openForReading(const Text& path);
    // New or emptied file, read and write, shared with nobody.
    static File createForWriting(const Text& path);

    bool isOpen() const { return handle_ != invalid; }
    // Length in bytes, counted as a 32-bit signed number like the rest of the loader.
    std::int32_t length() const;
    // Bytes read; fewer than asked at the end of the file or on a failure.
    std::size_t read(void* buffer, std::size_t count);
    // Bytes written; fewer than asked when the system wrote only part.
    std::size_t write(const void* data, std::size_t count);

private:
    static constexpr std::intptr_t invalid = -1;
    explicit File(std::intptr_t handle) : handle_(handle) {}
    void close();

    std::intptr_t handle_ = invalid;
};

// Bits per pixel of the display: the override when one is set, else the system's.
int displayDepth();
// For tests: pretend the display has this depth; 0 gives the system's back.
void overrideDisplayDepth(int bits);
// The system's own answer (the platform side provides it).
int systemDisplayDepth();

}  // namespace sys
