#pragma once

// Drives another process's windows the way a user would: starts the program, finds its
// windows, types and clicks through synthesized input, and reads back texts, focus,
// rectangles and the exit code. Every wait is bounded.

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MessageBoxReader.h"

namespace gui {

using Milliseconds = std::chrono::milliseconds;
constexpr Milliseconds defaultTimeout{10000};

// Polls `done` until it holds or `timeout` has passed; whether it held.
bool waitUntil(const std::function<bool()>& done, Milliseconds timeout = defaultTimeout);
void sleepFor(Milliseconds time);

// A text of the system's code page in UTF-8, for messages that a terminal shows.
std::string utf8(const std::string& ansi);

// A Unix path as Wine names it ("/tmp/a" is "Z:\tmp\a"); other paths unchanged.
std::string windowsPath(const std::string& path);

// Owns a kernel handle; closed when it goes.
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    ~OwnedHandle();
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    OwnedHandle& operator=(OwnedHandle&& other) noexcept;
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// A started program. One still running when it goes is killed, so a hung program never
// outlives its test.
class Program {
public:
    // Throws std::runtime_error when the program cannot be started. A show command is
    // handed to it as a shortcut or `start /min` would.
    static Program start(const std::string& exePath, std::optional<WORD> showCommand = std::nullopt);
    ~Program() { kill(); }
    Program(Program&&) noexcept = default;
    Program& operator=(Program&& other) noexcept;

    DWORD processId() const { return processId_; }
    bool running() const;
    // The exit code, once the program has ended within `timeout`.
    std::optional<DWORD> waitForExit(Milliseconds timeout = defaultTimeout) const;
    void kill();

    // The program's first top-level window of this class (and text, when given).
    HWND findWindow(const std::string& windowClass, const std::optional<std::string>& text = {}) const;
    std::vector<HWND> windows(const std::string& windowClass) const;
    // Every top-level window of the program.
    std::vector<HWND> windows() const;

private:
    Program(OwnedHandle process, DWORD processId) : process_(std::move(process)), processId_(processId) {}

    OwnedHandle process_;
    DWORD processId_ = 0;
};

// Reading windows. Texts go through WM_GETTEXT, which reads an edit's current text in
// another process (GetWindowText would not).
using boxreader::className;
using boxreader::windowText;
void setWindowText(HWND window, const std::string& text);
// The direct child of `parent` of this class whose window rectangle (or client area)
// starts at `topLeft` in the parent's client coordinates.
HWND childAt(HWND parent, const std::string& windowClass, POINT topLeft);
HWND childWithClientAreaAt(HWND parent, const std::string& windowClass, POINT topLeft);
std::vector<HWND> children(HWND parent, const std::string& windowClass);
RECT windowRect(HWND window);
// The client area in screen coordinates.
RECT clientRectOnScreen(HWND window);
POINT clientToScreen(HWND window, POINT point);
// A point of the window's frame where its own hit test answers `hit` (HTCLOSE, HTREDUCE).
std::optional<POINT> framePoint(HWND window, LRESULT hit);
POINT centre(const RECT& rect);
int width(const RECT& rect);
int height(const RECT& rect);

struct ThreadFocus {
    HWND focus = nullptr;
    HWND active = nullptr;
};
ThreadFocus threadFocus(HWND anyWindowOfThread);

// Start and end of an edit's selection (EM_GETSEL).
struct Selection {
    int start = 0, end = 0;
};
Selection selection(HWND edit);

// Synthesized input, to whatever window the system routes it.
enum Modifier : unsigned { none = 0, shift = 1, control = 2, alt = 4 };
void pressKey(WORD virtualKey, unsigned modifiers = none);
void typeText(const std::string& ascii);
void click(POINT screen);
void doubleClick(POINT screen);

// Whether the box shows the system's error (stop) icon, compared pixel for pixel.
bool showsErrorIcon(HWND box);
// The screen's pixels under a rectangle, top row first, each 0xRRGGBB.
struct ScreenPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};
std::optional<ScreenPicture> screenPicture(const RECT& rect);
// Bits per pixel of this display.
int displayDepth();

}  // namespace gui
