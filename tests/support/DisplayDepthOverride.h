#pragma once

// Pretends, for the life of a test, that the display has a given depth.

#include "images/System.h"

class DisplayDepthOverride {
public:
    explicit DisplayDepthOverride(int bits) { sys::overrideDisplayDepth(bits); }
    ~DisplayDepthOverride() { sys::overrideDisplayDepth(0); }
    DisplayDepthOverride(const DisplayDepthOverride&) = delete;
    DisplayDepthOverride& operator=(const DisplayDepthOverride&) = delete;
};
