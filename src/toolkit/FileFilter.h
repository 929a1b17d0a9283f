#pragma once

#include "images/Text.h"

// The open-file dialog's filter as the system takes it: "Name|pattern|Name|pattern" with
// each '|' a zero byte and one more zero byte at the end (beside the string's own).
// Empty for an empty filter, which the dialog is then not given.
Text systemFilter(const Text& filter);
