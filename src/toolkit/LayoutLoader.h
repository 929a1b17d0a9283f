#pragma once

#include <vector>

#include "toolkit/Component.h"
#include "toolkit/Layout.h"
#include "toolkit/Published.h"

// A class that a layout may name: makes an instance owned by the form.
struct ComponentClass {
    const char* name;
    TComponent* (*create)(TComponent& form);
};

// Builds the layout into `form`: the form's own properties, then each component made by its
// class name, named, given its properties in the stored order and stored into the form's
// field of that name; events are bound to the form's handlers by name. At the end every
// component, the form first, hears loaded(). Whatever is made before a failure stays owned
// by the form.
void applyLayout(const Layout& layout, TComponent& form, const std::vector<ComponentClass>& classes,
                 const PublishedNames& names);
