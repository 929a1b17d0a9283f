#pragma once

#include <functional>

// The fixture of the main window's tests: a fresh slicer.exe per test, its main window
// and controls found where the layout puts them, a scratch folder with a source image,
// and the steps that tests share.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GuiDriver.h"
#include "TempDir.h"

enum class Control { Edit1, Edit2, Edit3, Edit4, Edit5, UpDown1, UpDown2, Button1, Button2 };
constexpr std::size_t controlCount = 9;

// A windowed control and its bounds in the form's client area.
struct ControlPlace {
    Control control;
    const char* name;
    const char* windowClass;
    RECT bounds;
};
const std::vector<ControlPlace>& controlPlaces();
const ControlPlace& placeOf(Control control);
bool isEdit(const ControlPlace& place);

extern const char* const mainWindowCaption;
extern const char* const applicationTitle;
extern const char* const invalidInputCaption;
extern const char* const invalidInputText;

// The five texts that a cut reads.
struct CutInputs {
    std::string inputFile, folder, prefix, pieceWidth, pieceHeight;
};

class SlicerTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Starts a fresh program, ending the one before; for tables of cases that each need one.
    void startProgram();

    HWND control(Control which) const;
    POINT onScreen(POINT client) const;
    std::string text(Control which) const;
    void setText(Control which, const std::string& value) const;
    void clickOn(Control which) const;
    HWND focus() const;
    ::testing::AssertionResult waitForFocus(Control which) const;
    ::testing::AssertionResult waitForText(Control which, const std::string& expected) const;
    // Presses Tab and waits for the focus to move from `focused` to the next control of
    // the cycle. The program takes input in order, so all input before it has been
    // handled by then, and no box or other window holds the focus.
    ::testing::AssertionResult confirmInputHandled(Control focused) const;

    // Inputs that cut the source into 10 by 10 pieces named "piece1.bmp"... in the
    // scratch folder, given without its trailing backslash.
    CutInputs validInputs() const;
    void fill(const CutInputs& inputs) const;
    std::string piecePath(int number) const;
    // Where piece `number` of a cut lies; a path made from a wide name keeps letters that
    // a narrow one may lose.
    using PiecePath = std::function<std::filesystem::path(int number)>;
    // Waits until pieces 1..count exist whole; their bytes.
    std::optional<std::vector<Bytes>> waitForPieces(int count, std::size_t fileSize) const;
    std::optional<std::vector<Bytes>> waitForPieces(const PiecePath& pathOf, int count, std::size_t fileSize) const;
    bool anyPieceWritten() const;
    void removePieces() const;
    // Waits for the three 10 by 10 pieces of the source, saved at this display depth, and
    // compares them byte for byte; once the cut has ended, no fourth piece may exist.
    // `focused` has the focus during the cut. The pieces are those of validInputs() unless
    // `pathOf` places them.
    void expectPiecesOfTheSource(int depth, Control focused) const;
    void expectPiecesOfTheSource(int depth, Control focused, const PiecePath& pathOf) const;

    // A picker cancelled with each case's field contents: the case fills the field, `open`
    // brings the picker up while the prefix field has the focus, the run is cancelled, and
    // the field must still hold `expected`.
    struct FieldCase {
        const char* name;
        std::function<void()> fill;
        std::string expected;
    };
    void expectCancelKeepsField(Control field, const std::function<HWND()>& open,
                                const std::vector<FieldCase>& cases) const;

    // Waits for the program's message box, checks it, presses its OK and waits until it
    // has gone. Every box of the program has one OK, the error icon and the application's
    // window as owner; the caption and the text are the box's own.
    ::testing::AssertionResult closeErrorBox(const std::string& caption, const std::string& text) const;
    // What the program's boxes that are up say, for a failure message; empty when none is.
    std::string boxesShown() const;

    // The folder outlives the program, which is ended first.
    TempDir dir_;
    std::string sourcePath_;
    std::optional<gui::Program> program_;
    HWND form_ = nullptr;
    HWND application_ = nullptr;
    std::array<HWND, controlCount> controls_{};
};

// A box of the program's: its caption and text, one OK, the error icon, owned by the
// application's window.
::testing::AssertionResult isErrorBox(HWND box, HWND applicationWindow, const std::string& caption, const std::string& text);

// Waits until the program shows a window of this class and caption; null on timeout.
HWND waitForVisibleWindow(const gui::Program& program, const std::string& windowClass, const std::string& caption);
