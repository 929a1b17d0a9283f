/*
 * Starts the program under test, finds its windows and controls by class, caption and position,
 * and gives tests the means to fill, click, wait and compare. SetUp writes the source picture
 * first and then calls startProgram, which stores the handles that every later helper uses; a test
 * may call it again for a new program. Because the program runs in another process, results are
 * polled rather than read once. Pressing Tab and seeing the focus move shows that earlier input
 * has been handled, which is what makes checks for something absent meaningful.
 */
#include "SlicerTest.h"

#include <filesystem>

#include "DialogDriver.h"
#include "GuiOptions.h"
#include "PieceFiles.h"

// These texts are compared as they stand with what the windows return; gui::utf8 is applied only
// to text that goes into failure messages.
const char* const mainWindowCaption = "Разрезка одного BMP-изображения на много";
const char* const applicationTitle = "Разрезка изображений";
const char* const invalidInputCaption = "Ошибка";
const char* const invalidInputText = "Введите корректные данные";

namespace {

constexpr gui::Milliseconds startTimeout{30000};

// The form's children as the driver sees them, for a failure message.
std::string describeChildren(HWND form)
{
    std::string list;
    for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT bounds = gui::windowRect(child);
        POINT corner{bounds.left, bounds.top};
        // Converted to client coordinates so that the list can be held against the places in
        // controlPlaces.
        ScreenToClient(form, &corner);
        list += "\n  " + gui::className(child) + " at (" + std::to_string(corner.x) + ", " + std::to_string(corner.y) +
                ") " + std::to_string(gui::width(bounds)) + " by " + std::to_string(gui::height(bounds));
    }
    return list.empty() ? " none" : list;
}

// The tab cycle of the main window.
constexpr Control tabCycle[] = {Control::Edit1, Control::Edit2, Control::Edit3, Control::Edit4,
                                Control::Edit5, Control::Button1, Control::Button2};

Control nextInCycle(Control control)
{
    const std::size_t count = std::size(tabCycle);
    for (std::size_t i = 0; i < count; ++i)
        if (tabCycle[i] == control)
            return tabCycle[(i + 1) % count];
    // Reached for a control outside the cycle, such as UpDown1.
    return Control::Edit1;
}

}  // namespace

const std::vector<ControlPlace>& controlPlaces()
{
    // placeOf uses the enumerator's value as the index, so the entries must stand in the order of
    // Control's values. Bounds are left, top, right, bottom in the form's client area: Edit1 is
    // 292 wide and 20 high. Finding a control uses only the left and top.
    static const std::vector<ControlPlace> places{
        {Control::Edit1, "Edit1", "Edit", {88, 4, 380, 24}},
        {Control::Edit2, "Edit2", "Edit", {88, 28, 380, 48}},
        {Control::Edit3, "Edit3", "Edit", {88, 52, 401, 72}},
        {Control::Edit4, "Edit4", "Edit", {88, 76, 383, 96}},
        {Control::Edit5, "Edit5", "Edit", {88, 100, 383, 120}},
        {Control::UpDown1, "UpDown1", "msctls_updown32", {383, 76, 399, 96}},
        {Control::UpDown2, "UpDown2", "msctls_updown32", {383, 100, 399, 120}},
        {Control::Button1, "Button1", "Button", {8, 128, 201, 161}},
        {Control::Button2, "Button2", "Button", {208, 128, 401, 161}},
    };
    return places;
}

bool isEdit(const ControlPlace& place)
{
    // The conversion to std::string makes this compare the characters, not two pointers.
    return std::string(place.windowClass) == "Edit";
}

const ControlPlace& placeOf(Control control)
{
    return controlPlaces().at(std::size_t(control));
}

HWND waitForVisibleWindow(const gui::Program& program, const std::string& windowClass, const std::string& caption)
{
    HWND window = nullptr;
    gui::waitUntil([&] {
        window = program.findWindow(windowClass, caption);
        return window && IsWindowVisible(window);
    }, startTimeout);
    // Checked again because after a timeout `window` may still hold a window that was found but is
    // hidden.
    return window && IsWindowVisible(window) ? window : nullptr;
}

void SlicerTest::SetUp()
{
    sourcePath_ = dir_.file("source.bmp");
    writeFile(sourcePath_, sourceBmp());
    startProgram();
}

void SlicerTest::startProgram()
{
    // The old program object goes before the new one starts, which lets a test call this in a
    // loop.
    program_.reset();
    try {
        program_.emplace(gui::Program::start(guiOptions().slicer));
    } catch (const std::exception& failure) {
        // FAIL returns from this function only, so a caller that goes on must check
        // HasFatalFailure first; the handles are not valid for a new program after a failure.
        FAIL() << failure.what();
    }
    form_ = waitForVisibleWindow(*program_, "TMainForm", mainWindowCaption);
    ASSERT_NE(form_, nullptr) << "no visible main window of class TMainForm with its caption";
    application_ = program_->findWindow("TApplication", std::string(applicationTitle));
    ASSERT_NE(application_, nullptr) << "no application window of class TApplication with the title";
    for (const ControlPlace& place : controlPlaces()) {
        // An edit's frame of two pixels may be its own or drawn round it by the form: only
        // its text area is fixed.
        controls_[std::size_t(place.control)] =
            isEdit(place) ? gui::childWithClientAreaAt(form_, place.windowClass, {place.bounds.left + 2, place.bounds.top + 2})
                          : gui::childAt(form_, place.windowClass, {place.bounds.left, place.bounds.top});
        ASSERT_NE(control(place.control), nullptr)
            << "no " << place.windowClass << " child for " << place.name << " at (" << place.bounds.left << ", "
            << place.bounds.top << "); the form's children:" << describeChildren(form_);
    }
    // Input reaches the window only once it is active.
    ASSERT_TRUE(gui::waitUntil([&] { return gui::threadFocus(form_).active == form_; }, startTimeout))
        << "the main window did not become active";
}

HWND SlicerTest::control(Control which) const
{
    return controls_[std::size_t(which)];
}

POINT SlicerTest::onScreen(POINT client) const
{
    return gui::clientToScreen(form_, client);
}

std::string SlicerTest::text(Control which) const
{
    return gui::windowText(control(which));
}

void SlicerTest::setText(Control which, const std::string& value) const
{
    gui::setWindowText(control(which), value);
}

void SlicerTest::clickOn(Control which) const
{
    gui::click(gui::centre(gui::windowRect(control(which))));
}

HWND SlicerTest::focus() const
{
    return gui::threadFocus(form_).focus;
}

::testing::AssertionResult SlicerTest::waitForFocus(Control which) const
{
    if (gui::waitUntil([&] { return focus() == control(which); }))
        return ::testing::AssertionSuccess();
    // Read anew for the message, so it tells where the focus is after the wait has run out.
    HWND actual = focus();
    auto failure = ::testing::AssertionFailure() << "focus did not reach " << placeOf(which).name << "; it is on ";
    for (const ControlPlace& place : controlPlaces())
        if (control(place.control) == actual)
            return failure << place.name;
    return failure << (actual ? gui::className(actual) + " \"" + gui::utf8(gui::windowText(actual)) + "\"" : "no window");
}

::testing::AssertionResult SlicerTest::waitForText(Control which, const std::string& expected) const
{
    if (gui::waitUntil([&] { return text(which) == expected; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << placeOf(which).name << " holds \"" << gui::utf8(text(which)) << "\", not \""
                                         << gui::utf8(expected) << "\"";
}

::testing::AssertionResult SlicerTest::confirmInputHandled(Control focused) const
{
    // Keys and clicks are handled in order, so the focus arrives only after everything sent before
    // the Tab. `focused` must be the control that has the focus now, and the focus is left on the
    // next one: Edit3 passes it to Edit4.
    gui::pressKey(VK_TAB);
    return waitForFocus(nextInCycle(focused));
}

CutInputs SlicerTest::validInputs() const
{
    // With the source of 25 by 7 pixels, pieces of 10 by 10 make one row of three.
    return {sourcePath_, dir_.path().string(), "piece", "10", "10"};
}

void SlicerTest::fill(const CutInputs& inputs) const
{
    setText(Control::Edit1, inputs.inputFile);
    setText(Control::Edit2, inputs.folder);
    setText(Control::Edit3, inputs.prefix);
    setText(Control::Edit4, inputs.pieceWidth);
    setText(Control::Edit5, inputs.pieceHeight);
}

std::string SlicerTest::piecePath(int number) const
{
    // Numbers start at 1, so the first file is piece1.bmp.
    return dir_.file("piece" + std::to_string(number) + ".bmp");
}

std::optional<std::vector<Bytes>> SlicerTest::waitForPieces(int count, std::size_t fileSize) const
{
    return waitForPieces([this](int number) { return piecePath(number); }, count, fileSize);
}

std::optional<std::vector<Bytes>> SlicerTest::waitForPieces(const PiecePath& pathOf, int count, std::size_t fileSize) const
{
    std::vector<Bytes> pieces;
    bool whole = gui::waitUntil([&] {
        // Each attempt reads all files afresh, since a file seen too short earlier may have grown
        // meanwhile.
        pieces.clear();
        for (int number = 1; number <= count; ++number) {
            pieces.push_back(readFile(pathOf(number)));
            // The exact size is the sign that a file is complete; what it contains is left for the
            // caller to compare.
            if (pieces.back().size() != fileSize)
                return false;
        }
        return true;
    });
    if (!whole)
        return std::nullopt;
    return pieces;
}

bool SlicerTest::anyPieceWritten() const
{
    // Anything beside the source counts, whatever its name, so a file written under an unexpected
    // name is noticed too. Subfolders count as entries but are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        if (entry.path().filename() != "source.bmp")
            return true;
    return false;
}

void SlicerTest::removePieces() const
{
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        if (entry.path().filename() != "source.bmp")
            std::filesystem::remove(entry.path());
}

void SlicerTest::expectPiecesOfTheSource(int depth, Control focused) const
{
    expectPiecesOfTheSource(depth, focused, [this](int number) { return piecePath(number); });
}

void SlicerTest::expectPiecesOfTheSource(int depth, Control focused, const PiecePath& pathOf) const
{
    // Rounds up: (25 + 9) / 10 is 3, the last piece holding the 5 remaining columns. The height of
    // 7 fits in one row.
    const int pieceCount = (sourceWidth + 9) / 10;
    // All pieces share one size, as the part past the source's edges is filled, so the first gives
    // the file size to wait for.
    const Bytes first = expectedPiece(0, 10, 10, depth);
    auto pieces = waitForPieces(pathOf, pieceCount, first.size());
    ASSERT_TRUE(pieces) << "the " << pieceCount << " pieces of " << first.size() << " bytes were not all written" << boxesShown();
    for (int index = 0; index < pieceCount; ++index) {
        SCOPED_TRACE("piece " + std::to_string(index + 1));
        EXPECT_EQ((*pieces)[std::size_t(index)], expectedPiece(index, 10, 10, depth));
    }
    // The absence of a fourth piece proves something only once the program has finished the cut
    // and takes input again.
    ASSERT_TRUE(confirmInputHandled(focused));
    EXPECT_FALSE(std::filesystem::exists(pathOf(pieceCount + 1)));
}

::testing::AssertionResult SlicerTest::closeErrorBox(const std::string& caption, const std::string& text) const
{
    HWND box = boxreader::waitForBoxOfProcess(program_->processId());
    if (!box)
        return ::testing::AssertionFailure() << "no message box was shown";
    ::testing::AssertionResult checked = isErrorBox(box, application_, caption, text);
    // The box is closed before the verdict is returned, so a box with wrong contents does not stay
    // up and block the program.
    boxreader::pressOk(box);
    if (!boxreader::waitUntilClosed(box))
        return ::testing::AssertionFailure() << "OK did not close the box";
    return checked;
}

std::string SlicerTest::boxesShown() const
{
    std::string shown;
    for (HWND box : boxreader::visibleDialogs(boxreader::ofProcess(program_->processId()))) {
        const boxreader::MessageBoxContents contents = boxreader::readMessageBox(box);
        // Starts with a separator because the result is appended to a failure message; with no box
        // up it is empty.
        shown += "; the program shows \"" + gui::utf8(contents.caption) + "\": \"" + gui::utf8(contents.text) + "\"";
    }
    return shown;
}

::testing::AssertionResult isErrorBox(HWND box, HWND applicationWindow, const std::string& caption, const std::string& text)
{
    boxreader::MessageBoxContents contents = boxreader::readMessageBox(box);
    if (contents.caption != caption || contents.text != text)
        return ::testing::AssertionFailure() << "box \"" << gui::utf8(contents.caption) << "\": \"" << gui::utf8(contents.text) << "\"";
    // The count is tested first, which keeps buttons[0] from being read in an empty list.
    if (contents.buttons.size() != 1 || contents.buttons[0].id != IDOK)
        return ::testing::AssertionFailure() << "the box has " << contents.buttons.size() << " buttons, not one OK";
    // A null window is refused outright, as it would otherwise equal the owner of a box that has
    // none.
    if (!applicationWindow || contents.owner != applicationWindow)
        return ::testing::AssertionFailure() << "the box is not owned by the application's window";
    // Polled for up to 3 seconds, because the icon may appear on the screen later than the box's
    // texts can be read.
    if (!gui::waitUntil([&] { return gui::showsErrorIcon(box); }, gui::Milliseconds(3000)))
        return ::testing::AssertionFailure() << "the box does not show the error icon";
    return ::testing::AssertionSuccess();
}

void SlicerTest::expectCancelKeepsField(Control field, const std::function<HWND()>& open,
                                        const std::vector<FieldCase>& cases) const
{
    // The cases run one after another in the same program, so each starts from the field as the
    // previous one left it. A case that expects the untouched field has to come first.
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill();
        // `fill` may itself make a whole pick, whose fatal failure ends only that helper and not
        // this loop.
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        // Puts the focus on a known control, from which the Tab after the cancel is expected to
        // reach Edit4.
        clickOn(Control::Edit3);
        ASSERT_TRUE(waitForFocus(Control::Edit3));
        HWND dialog = open();
        ASSERT_NE(dialog, nullptr) << "the picker did not open";
        ASSERT_TRUE(dialogs::cancelAndWait(dialog));
        // The click has ended once the window takes the next key.
        ASSERT_TRUE(confirmInputHandled(Control::Edit3));
        EXPECT_EQ(text(field), c.expected);
    }
}
