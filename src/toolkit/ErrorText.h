#pragma once

#include "images/Text.h"

// The text the error display shows for a message: the message itself, with one period
// after it when it is not empty and its last byte, taken unsigned, comes after '.' (0x2E).
// So letters, digits, '?' and every byte above 0x7F get one; '.', '!', ')', a space or a
// line break at the end keep the message as it is.
Text errorDisplayText(Text message);
