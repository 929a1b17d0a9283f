#pragma once

// A fresh folder per test and a display of 32 bits, so pieces have one known layout.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CutFiles.h"
#include "DisplayDepthOverride.h"
#include "FakeCutWindow.h"
#include "TempDir.h"

class CutTest : public testing::Test {
protected:
    std::string writeSource(int width, int height, int seed = 0, const std::string& name = "source.bmp")
    {
        const std::string path = dir.file(name);
        writeFile(path, sourceBmp(width, height, seed));
        return path;
    }
    // A window naming the test's folder, with its trailing separator.
    FakeCutWindow windowFor(const std::string& inputFile, std::int16_t x, std::int16_t y, const std::string& prefix = "p")
    {
        return FakeCutWindow(inputFile, dir.folderText(), prefix, x, y);
    }

    // A folder inside the test's, named without its trailing separator: pieces named from
    // the text without the backslash land beside it, still inside the test's folder.
    std::string bareOutputFolder()
    {
        std::filesystem::create_directory(outputFolder());
        return outputFolder().string();
    }
    std::filesystem::path outputFolder() const { return dir.path() / "out"; }

    DisplayDepthOverride depth{32};
    TempDir dir;
};
