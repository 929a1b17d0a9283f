/*
 * Finds another process's windows by process id and class, reads them through messages sent with a
 * timeout, and acts on them through input synthesized with SendInput. Input is aimed at screen
 * positions or at whatever has the focus, not at a window handle, so the target must be in front
 * or focused before a click or key press. Screen checks copy pixels into a bitmap whose memory
 * this process reads directly, and small owner classes give back the drawing contexts, bitmaps and
 * selections in reverse order of creation. A started program is tied to its process handle, and
 * killing, waiting and the running test all go through that handle.
 */
#include "GuiDriver.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <thread>


namespace gui {

namespace {

constexpr UINT messageTimeoutMs = 5000;
constexpr Milliseconds pollInterval{20};

// A screen or memory drawing context and the bitmaps selected into it, each released once.
class ScreenDc {
public:
    // A context from GetDC goes back through ReleaseDC, while one from CreateCompatibleDC, as in
    // MemoryDc, must go through DeleteDC; hence two classes.
    ScreenDc() : dc_(GetDC(nullptr)) {}
    ~ScreenDc() { if (dc_) ReleaseDC(nullptr, dc_); }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

class MemoryDc {
public:
    explicit MemoryDc(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
    ~MemoryDc() { if (dc_) DeleteDC(dc_); }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// Puts the previous object back on destruction, because GDI does not delete a bitmap that is still
// selected and allows it in only one context at a time. Declare it after the context and the
// bitmap it uses, so that it goes first.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() { SelectObject(dc_, previous_); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A top-down 32-bit picture whose pixels this process can read (0x00RRGGBB).
class Pixels32 {
public:
    Pixels32(HDC dc, int width, int height) : width_(width), height_(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // A negative height makes row 0 the top row. With 32 bits per pixel the rows need no
        // padding, so at() can index y * width + x: in a picture 10 wide, (3, 2) is element 23.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    }
    ~Pixels32() { if (bitmap_) DeleteObject(bitmap_); }
    Pixels32(const Pixels32&) = delete;
    Pixels32& operator=(const Pixels32&) = delete;

    bool valid() const { return bitmap_ && bits_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The top byte carries no colour and may differ between two drawings of the same picture, so
    // it is masked off before anyone compares.
    std::uint32_t at(int x, int y) const { return bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] & 0xFFFFFF; }

private:
    int width_, height_;
    HBITMAP bitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

// Copies the screen under `rect` into `pixels`, which has the rectangle's size.
bool captureScreen(const RECT& rect, Pixels32& pixels)
{
    ScreenDc screen;
    MemoryDc memory(screen.get());
    if (!pixels.valid() || !memory.get())
        return false;
    SelectedObject selected(memory.get(), pixels.bitmap());
    bool copied = BitBlt(memory.get(), 0, 0, pixels.width(), pixels.height(), screen.get(), rect.left, rect.top, SRCCOPY);
    // GDI may batch drawing calls. The pixels are read through a plain pointer, which does not
    // wait for the batch, so it is flushed first.
    GdiFlush();
    return copied;
}

// Window class names are case-insensitive to the system. The casts keep bytes above 127 from
// reaching tolower as negative values, which is undefined.
bool sameClass(HWND window, const std::string& name)
{
    std::string actual = className(window);
    return std::equal(actual.begin(), actual.end(), name.begin(), name.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

// Passed to collectWindow by address. EnumWindows returns only after the last callback, so a local
// search and a borrowed class name live long enough.
struct WindowSearch {
    DWORD processId;
    const std::string* windowClass;  // null: any class
    std::vector<HWND> found;
};

BOOL CALLBACK collectWindow(HWND window, LPARAM context)
{
    auto& search = *reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId && (!search.windowClass || sameClass(window, *search.windowClass)))
        search.found.push_back(window);
    // TRUE keeps the enumeration going, so that all matches are collected and not just the first.
    return TRUE;
}

// These keys share scan codes with the numeric keypad, and the extended flag tells them apart.
// Without it, Shift with an arrow could be taken for a keypad key while Num Lock is on.
bool isExtendedKey(WORD key)
{
    switch (key) {
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT:
    case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_INSERT: case VK_DELETE:
        return true;
    default:
        return false;
    }
}

INPUT keyInput(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = WORD(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (isExtendedKey(key) ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

// Absolute mouse coordinates run 0..65535 across the primary screen; this lands on the
// middle of the pixel.
LONG absoluteCoordinate(LONG pixel, int screenSize)
{
    // For pixel 0 of 1920 this gives 65536 / 3840 = 17, which maps back to 0.498 and so to pixel
    // 0; pixel 1919 gives 65518, which maps back to 1919.47. Aiming at the pixel's edge instead
    // could round to its neighbour.
    return LONG((std::int64_t(2 * pixel + 1) * 65536) / (2 * std::int64_t(screenSize)));
}

INPUT mouseInput(POINT screen, DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = absoluteCoordinate(screen.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = absoluteCoordinate(screen.y, GetSystemMetrics(SM_CYSCREEN));
    // Button events carry the position too, so each press and release happens at the point itself.
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

void send(std::vector<INPUT> inputs)
{
    // One call inserts the whole sequence without other input getting in between, which keeps
    // modifiers and double clicks together.
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Moves first, then presses and releases `count` times: a double click is 5 events. No pause lies
// between the clicks, so the system sees them within its double-click time.
void sendClicks(POINT screen, int count)
{
    std::vector<INPUT> inputs{mouseInput(screen, 0)};
    for (int i = 0; i < count; ++i) {
        inputs.push_back(mouseInput(screen, MOUSEEVENTF_LEFTDOWN));
        inputs.push_back(mouseInput(screen, MOUSEEVENTF_LEFTUP));
    }
    send(inputs);
}

}  // namespace

// The condition is tested before the clock, so it is checked at least once even with a zero
// timeout, and once more after the last sleep. The call can overrun the timeout by one poll
// interval and the time `done` itself takes.
bool waitUntil(const std::function<bool()>& done, Milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        sleepFor(pollInterval);
    }
    return true;
}

void sleepFor(Milliseconds time)
{
    std::this_thread::sleep_for(time);
}

std::string utf8(const std::string& ansi)
{
    // Both conversion functions fail on a length of zero, so empty text is returned as it is.
    if (ansi.empty())
        return ansi;
    std::wstring wide(ansi.size(), L'\0');
    wide.resize(std::size_t(MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), wide.data(), int(wide.size()))));
    // A UTF-16 unit needs at most 3 bytes in UTF-8 (a surrogate pair takes 4 for its two units),
    // so the buffer suffices and is then cut to the length written.
    std::string result(wide.size() * 3, '\0');
    result.resize(std::size_t(WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), result.data(), int(result.size()), nullptr, nullptr)));
    return result;
}

std::string windowsPath(const std::string& path)
{
    // Only a leading slash marks a Unix path; "C:/a" keeps its forward slash.
    if (path.empty() || path[0] != '/')
        return path;
    std::string result = "Z:" + path;
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

OwnedHandle::~OwnedHandle()
{
    if (handle_)
        CloseHandle(handle_);
}

OwnedHandle& OwnedHandle::operator=(OwnedHandle&& other) noexcept
{
    // Without this test, assigning a handle to itself would close it and keep the dead value.
    if (this != &other) {
        if (handle_)
            CloseHandle(handle_);
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Program Program::start(const std::string& exePath, std::optional<WORD> showCommand)
{
    std::string path = windowsPath(exePath);
    // The quotes keep a path with spaces together as the program's first argument.
    std::string commandLine = "\"" + path + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    if (showCommand) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = *showCommand;
    }
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        throw std::runtime_error("cannot start " + path + ": error " + std::to_string(GetLastError()));
    // Closing the thread handle does not end the thread. The process handle is kept, which also
    // keeps the system from reusing the process id that the window searches match against.
    CloseHandle(started.hThread);
    return Program(OwnedHandle(started.hProcess), started.dwProcessId);
}

Program& Program::operator=(Program&& other) noexcept
{
    if (this != &other) {
        // The old program must be killed before its handle is replaced, since nothing could reach
        // it afterwards. The moved-from object holds a null handle, so its own kill() does
        // nothing.
        kill();
        process_ = std::move(other.process_);
        processId_ = other.processId_;
    }
    return *this;
}

bool Program::running() const
{
    // A zero wait only asks for the state: a timeout means that the process has not ended. A null
    // handle counts as not running.
    return process_.get() && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> Program::waitForExit(Milliseconds timeout) const
{
    // The exit code is read only after the process has ended, because a live one reports a
    // placeholder code instead.
    if (!process_.get() || WaitForSingleObject(process_.get(), DWORD(timeout.count())) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(process_.get(), &code))
        return std::nullopt;
    return code;
}

void Program::kill()
{
    if (running()) {
        TerminateProcess(process_.get(), 255);
        // TerminateProcess only starts the ending; the wait lets the process really go before the
        // caller continues.
        WaitForSingleObject(process_.get(), 5000);
    }
}

std::vector<HWND> Program::windows(const std::string& windowClass) const
{
    WindowSearch search{processId_, &windowClass, {}};
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> Program::windows() const
{
    WindowSearch search{processId_, nullptr, {}};
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Takes the first match in enumeration order. No text accepts any window, whereas an empty string
// accepts only one whose text reads as empty, which includes one that did not answer in time.
HWND Program::findWindow(const std::string& windowClass, const std::optional<std::string>& text) const
{
    for (HWND window : windows(windowClass))
        if (!text || windowText(window) == *text)
            return window;
    return nullptr;
}

void setWindowText(HWND window, const std::string& text)
{
    DWORD_PTR ignored = 0;
    // The system carries WM_SETTEXT's string across processes, so a local pointer works here. The
    // outcome is dropped; a caller that needs certainty has to read the text back.
    SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, messageTimeoutMs, &ignored);
}

std::vector<HWND> children(HWND parent, const std::string& windowClass)
{
    std::vector<HWND> found;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (sameClass(child, windowClass))
            found.push_back(child);
    return found;
}

namespace {

// `area` chooses which rectangle is compared. With the parent's client origin at screen (100,
// 200), a child whose rectangle starts at (110, 230) is found for (10, 30); the match is exact,
// with no tolerance.
HWND childStartingAt(HWND parent, const std::string& windowClass, POINT topLeft, RECT (*area)(HWND))
{
    for (HWND child : children(parent, windowClass)) {
        RECT bounds = area(child);
        POINT corner{bounds.left, bounds.top};
        ScreenToClient(parent, &corner);
        if (corner.x == topLeft.x && corner.y == topLeft.y)
            return child;
    }
    return nullptr;
}

}  // namespace

HWND childAt(HWND parent, const std::string& windowClass, POINT topLeft)
{
    return childStartingAt(parent, windowClass, topLeft, windowRect);
}

HWND childWithClientAreaAt(HWND parent, const std::string& windowClass, POINT topLeft)
{
    return childStartingAt(parent, windowClass, topLeft, clientRectOnScreen);
}

RECT windowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT clientRectOnScreen(HWND window)
{
    RECT rect{};
    GetClientRect(window, &rect);
    // Maps the rectangle as two points, its top left and bottom right corners.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

POINT clientToScreen(HWND window, POINT point)
{
    ClientToScreen(window, &point);
    return point;
}

// Asks the window about each pixel above its client area, row by row from the top and from the
// right edge inwards, where the caption buttons usually sit. With a right edge of 500 it tries x
// from 499 down to 421. The hit test takes screen coordinates.
std::optional<POINT> framePoint(HWND window, LRESULT hit)
{
    RECT outer = windowRect(window);
    RECT client = clientRectOnScreen(window);
    for (LONG y = outer.top; y < client.top; ++y) {
        for (LONG x = outer.right - 1; x > outer.right - 80; --x) {
            DWORD_PTR answer = 0;
            SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, messageTimeoutMs, &answer);
            if (LRESULT(answer) == hit)
                return POINT{x, y};
        }
    }
    return std::nullopt;
}

POINT centre(const RECT& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

int width(const RECT& rect)
{
    return rect.right - rect.left;
}

int height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

// GetFocus sees only the calling thread's queue, so the window's thread is asked for through
// GetGUIThreadInfo. Both handles are null when that fails.
ThreadFocus threadFocus(HWND anyWindowOfThread)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(anyWindowOfThread, nullptr), &info))
        return {};
    return {info.hwndFocus, info.hwndActive};
}

// The answer packs the start into the low word and the end into the high word: 0x00050002 is 2 to
// 5. Positions must therefore fit 16 bits, and a timeout reads like a caret at the start.
Selection selection(HWND edit)
{
    DWORD_PTR packed = 0;
    SendMessageTimeoutA(edit, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, messageTimeoutMs, &packed);
    return {int(LOWORD(packed)), int(HIWORD(packed))};
}

// Modifiers go down before the key and come up after it; left down, they would affect all later
// input. Control with End makes four events: Control down, End down, End up, Control up.
void pressKey(WORD virtualKey, unsigned modifiers)
{
    const std::pair<Modifier, WORD> modifierKeys[] = {{shift, VK_SHIFT}, {control, VK_CONTROL}, {alt, VK_MENU}};
    std::vector<INPUT> inputs;
    for (auto [modifier, key] : modifierKeys)
        if (modifiers & modifier)
            inputs.push_back(keyInput(key, false));
    inputs.push_back(keyInput(virtualKey, false));
    inputs.push_back(keyInput(virtualKey, true));
    for (auto [modifier, key] : modifierKeys)
        if (modifiers & modifier)
            inputs.push_back(keyInput(key, true));
    send(inputs);
}

void typeText(const std::string& ascii)
{
    std::vector<INPUT> inputs;
    for (char c : ascii) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        // With the Unicode flag the character itself travels in the scan code field, so the
        // keyboard layout does not matter. The byte is used as a UTF-16 unit without conversion,
        // which is right for ASCII only.
        input.ki.wScan = WORD(static_cast<unsigned char>(c));
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    send(inputs);
}

void click(POINT screen)
{
    sendClicks(screen, 1);
}

void doubleClick(POINT screen)
{
    sendClicks(screen, 2);
}

// Photographs the visible icon control, draws the system's stop icon at the same size on the same
// background, and compares the two. The control must be uncovered, since the screen is what is
// read. False also covers a box without an icon and a failed capture.
bool showsErrorIcon(HWND box)
{
    HWND iconControl = nullptr;
    for (HWND child : children(box, "Static"))
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child))
            iconControl = child;
    if (!iconControl)
        return false;
    RECT area = clientRectOnScreen(iconControl);
    ScreenDc screen;
    Pixels32 shown(screen.get(), width(area), height(area));
    Pixels32 expected(screen.get(), width(area), height(area));
    MemoryDc memory(screen.get());
    if (!captureScreen(area, shown) || !expected.valid() || !memory.get())
        return false;
    {
        // The icon's corner pixel is transparent: it shows the box's background, on which
        // the reference is drawn too.
        SelectedObject selected(memory.get(), expected.bitmap());
        std::uint32_t background = shown.at(0, 0);
        // Pixels hold red in the high byte but a COLORREF holds it in the low one, so the channels
        // are taken apart: 0xF0A010 becomes RGB(0xF0, 0xA0, 0x10).
        HBRUSH brush = CreateSolidBrush(RGB(background >> 16, (background >> 8) & 0xFF, background & 0xFF));
        RECT all{0, 0, width(area), height(area)};
        FillRect(memory.get(), &all, brush);
        DeleteObject(brush);
        // A system icon loaded this way is shared and must not be destroyed.
        DrawIconEx(memory.get(), 0, 0, LoadIconA(nullptr, IDI_HAND), width(area), height(area), 0, nullptr, DI_NORMAL);
        GdiFlush();
    }
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.at(x, y) != expected.at(x, y))
                return false;
    return true;
}

// Takes what is visible, including other windows lying over the rectangle. Pixels are appended row
// by row, the order that ScreenPicture::at relies on; a failed capture gives no picture.
std::optional<ScreenPicture> screenPicture(const RECT& rect)
{
    ScreenDc screen;
    Pixels32 captured(screen.get(), width(rect), height(rect));
    if (!captureScreen(rect, captured))
        return std::nullopt;
    ScreenPicture picture{width(rect), height(rect), {}};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(captured.at(x, y));
    return picture;
}

int displayDepth()
{
    ScreenDc screen;
    // Colour bits may be split over planes, so the depth is the product: 32 bits in 1 plane give
    // 32.
    return GetDeviceCaps(screen.get(), BITSPIXEL) * GetDeviceCaps(screen.get(), PLANES);
}

}  // namespace gui
