#pragma once

// What the command line gives the GUI tests: the programs under test and where the
// screenshot goes.

#include <string>

struct GuiOptions {
    std::string slicer;                // slicer.exe
    std::string slicerWithoutLayout;   // the same program built without its layout resource
    std::string screenshot;            // the main window's picture, a BMP file
};

const GuiOptions& guiOptions();
