/*
 * Fetches a raw-data resource from the running program and converts it from UTF-8 through UTF-16
 * to the system's code page. A resource that is not found raises EResNotFound, while a failed load
 * or a conversion that reports no length raises the last system error.
 */
#include "toolkit/LayoutResource.h"

#include <windows.h>

#include <string>

#include "toolkit/SystemError.h"

namespace {

std::wstring wideFromUtf8(const char* text, int length)
{
    // The conversion call rejects a length of zero and returns 0 for failure, so empty input is
    // answered here and not mistaken for an error.
    if (length == 0)
        return std::wstring();
    // The first call only asks for the length, the second fills the string. As the input length is
    // given, no closing zero is counted.
    const int wideLength = ::MultiByteToWideChar(CP_UTF8, 0, text, length, nullptr, 0);
    if (wideLength == 0)
        raiseLastSystemError();
    std::wstring wide(std::size_t(wideLength), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text, length, &wide[0], wideLength);
    return wide;
}

Text systemCodePageFromWide(const std::wstring& wide)
{
    if (wide.empty())
        return Text();
    const int length = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    if (length == 0)
        raiseLastSystemError();
    Text text(std::size_t(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), &text[0], length, nullptr, nullptr);
    return text;
}

}  // namespace

Text layoutResourceText(const Text& name)
{
    const HMODULE module = ::GetModuleHandleA(nullptr);
    const HRSRC resource = ::FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (!resource)
        throw EResNotFound(name);
    const HGLOBAL loaded = ::LoadResource(module, resource);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes)
        raiseLastSystemError();
    const char* text = static_cast<const char*>(bytes);
    int size = int(::SizeofResource(module, resource));
    // A byte-order mark says UTF-8 and is no part of the text.
    if (size >= 3 && Text(text, 3) == "\xEF\xBB\xBF") {
        text += 3;
        size -= 3;
    }
    return systemCodePageFromWide(wideFromUtf8(text, size));
}
