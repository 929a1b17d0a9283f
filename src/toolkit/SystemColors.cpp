/*
 * Looks a stored colour name up in a fixed table and gives the matching Windows colour index.
 */
#include "toolkit/SystemColors.h"

#include <windows.h>

#include "toolkit/Layout.h"

int systemColorIndex(const LayoutProperty& property)
{
    return property.asChoice<int>({
        {"clBtnFace", COLOR_BTNFACE},
        {"clBtnText", COLOR_BTNTEXT},
        {"clWindow", COLOR_WINDOW},
        {"clWindowText", COLOR_WINDOWTEXT},
    });
}
