// The Windows side of the system seam: the one file of the images module that sees windows.h.

#include <windows.h>

#include <algorithm>

#include "System.h"

namespace sys {

namespace {

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::intptr_t openHandle(const Text& path, DWORD access, DWORD share, DWORD creation)
{
    HANDLE handle = ::CreateFileA(path.c_str(), access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    return reinterpret_cast<std::intptr_t>(handle);
}

// The screen's drawing context, released when it goes.
class ScreenDc {
public:
    ScreenDc() : dc_(::GetDC(nullptr)) {}
    ~ScreenDc()
    {
        if (dc_)
            ::ReleaseDC(nullptr, dc_);
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// Reads or writes until all is done, the end of the file or a failure, in pieces that a
// DWORD can count.
template <class Byte, class Transfer>
std::size_t transferAll(Byte* at, std::size_t count, Transfer transfer)
{
    std::size_t done = 0;
    while (done < count) {
        DWORD moved = 0;
        DWORD size = DWORD(std::min<std::size_t>(count - done, 0x7FFFFFFF));
        if (!transfer(at + done, size, &moved) || moved == 0)
            break;
        done += moved;
    }
    return done;
}

}  // namespace

void File::close()
{
    if (isOpen())
        ::CloseHandle(handleOf(handle_));
    handle_ = invalid;
}

File File::openForReading(const Text& path)
{
    return File(openHandle(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
}

File File::createForWriting(const Text& path)
{
    return File(openHandle(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS));
}

std::int32_t File::length() const
{
    return std::int32_t(::GetFileSize(handleOf(handle_), nullptr));
}

std::size_t File::read(void* buffer, std::size_t count)
{
    return transferAll(static_cast<char*>(buffer), count, [this](char* at, DWORD size, DWORD* moved) {
        return ::ReadFile(handleOf(handle_), at, size, moved, nullptr);
    });
}

std::size_t File::write(const void* data, std::size_t count)
{
    return transferAll(static_cast<const char*>(data), count, [this](const char* at, DWORD size, DWORD* moved) {
        return ::WriteFile(handleOf(handle_), at, size, moved, nullptr);
    });
}

int systemDisplayDepth()
{
    ScreenDc screen;
    if (!screen.get())
        return 0;
    return ::GetDeviceCaps(screen.get(), BITSPIXEL) * ::GetDeviceCaps(screen.get(), PLANES);
}

}  // namespace sys
