/*
 * Reports the display depth in bits, with a nonzero override taking precedence over the system's
 * value.
 */
#include "System.h"

#include <atomic>

namespace sys {

namespace {
std::atomic<int> depthOverride{0};
}

int displayDepth()
{
    int bits = depthOverride.load();
    return bits != 0 ? bits : systemDisplayDepth();
}

void overrideDisplayDepth(int bits) { depthOverride.store(bits); }

}  // namespace sys
