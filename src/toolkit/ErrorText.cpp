#include "toolkit/ErrorText.h"

Text errorDisplayText(Text message)
{
    // Unsigned, so that the bytes of Cyrillic letters (0xC0 to 0xFF) count as greater.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > 0x2E)
        message += '.';
    return message;
}
