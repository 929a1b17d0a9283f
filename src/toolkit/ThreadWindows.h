#pragma once

#include <windows.h>

#include <vector>

// The visible top-level windows of the calling thread but `except`, top of the z-order
// first. Should the list not grow, it holds those found until then.
std::vector<HWND> visibleThreadWindows(HWND except = nullptr);
