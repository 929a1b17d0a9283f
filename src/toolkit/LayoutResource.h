#pragma once

#include "images/Exception.h"
#include "images/Text.h"

class EResNotFound : public Exception {
public:
    explicit EResNotFound(const Text& name) : Exception("Resource " + name + " not found") {}
};

// The program's raw-data resource of this name, read as UTF-8 and given back in the
// system's code page (a character the code page lacks becomes its default character).
Text layoutResourceText(const Text& name);
