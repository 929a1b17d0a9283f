#include "toolkit/SystemError.h"

#include <windows.h>

#include "images/Exception.h"

void raiseLastSystemError()
{
    const DWORD code = ::GetLastError();
    char buffer[512] = {};
    DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                    buffer, sizeof buffer, nullptr);
    // The system's texts end in a line break, which the second line of the message does not want.
    while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n'))
        --length;
    throw EOSError(code, Text(buffer, length));
}
