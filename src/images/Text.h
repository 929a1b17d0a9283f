#pragma once

#include <string>

// The program's 8-bit string, in the system's code page, passed by value.
using Text = std::string;
