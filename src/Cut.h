#pragma once

#include <cstdint>

#include "images/Text.h"

// What the cut needs of the window: its five inputs, the folder field and the message box.
// The main window binds it to its fields; tests bind it to plain values.
class CutWindow {
public:
    virtual Text inputFile() = 0;               // Edit1
    virtual Text folder() = 0;                  // Edit2
    virtual void setFolder(const Text& text) = 0;
    virtual Text prefix() = 0;                  // Edit3
    virtual std::int16_t pieceWidth() = 0;      // UpDown1
    virtual std::int16_t pieceHeight() = 0;     // UpDown2
    virtual int messageBox(const Text& text, const Text& caption, std::uint32_t style) = 0;

protected:
    ~CutWindow() = default;
};

// Checks the inputs, loads the source and saves its top band as numbered X by Y pieces.
// Failures of the images leave as exceptions.
void cutImage(CutWindow& window);
