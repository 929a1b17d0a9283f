#pragma once

#include <vector>

#include "toolkit/LayoutLoader.h"

// The classes of the class library that a form's layout may name.
const std::vector<ComponentClass>& componentClasses();
