/*
 * Answers the cut's questions from the values given to the constructor, so a cut can run in a test
 * without a real window. Each overridden method logs its name before it acts, which lets a test
 * compare the whole sequence of reads and effects. A folder that the cut sets is what later reads
 * of the folder return, and message boxes are stored and answered at once.
 */
#pragma once

// A window for the cut made of plain values, recording every call in order.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Cut.h"

struct MessageBoxCall {
    Text text, caption;
    std::uint32_t style = 0;
};

class FakeCutWindow : public CutWindow {
public:
    FakeCutWindow(Text inputFile, Text folder, Text prefix, std::int16_t x, std::int16_t y)
        : inputFile_(std::move(inputFile)), folder_(std::move(folder)), prefix_(std::move(prefix)), x_(x), y_(y)
    {
    }

    Text inputFile() override { log("inputFile"); return inputFile_; }
    Text folder() override { log("folder"); return folder_; }
    void setFolder(const Text& text) override
    {
        log("setFolder");
        folderSets.push_back(text);
        folder_ = text;
    }
    Text prefix() override { log("prefix"); return prefix_; }
    std::int16_t pieceWidth() override { log("pieceWidth"); return x_; }
    std::int16_t pieceHeight() override { log("pieceHeight"); return y_; }
    int messageBox(const Text& text, const Text& caption, std::uint32_t style) override
    {
        log("messageBox");
        boxes.push_back({text, caption, style});
        return 1;  // IDOK
    }

    // The folder field as the cut left it.
    const Text& folderField() const { return folder_; }
    // Compares whole names, so counting "folder" leaves out "setFolder".
    int count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

    std::vector<std::string> calls;
    std::vector<Text> folderSets;
    std::vector<MessageBoxCall> boxes;

private:
    // Tests compare these names as strings, so renaming one here means changing their expected
    // lists too.
    void log(const char* call) { calls.push_back(call); }

    Text inputFile_, folder_, prefix_;
    std::int16_t x_, y_;
};
