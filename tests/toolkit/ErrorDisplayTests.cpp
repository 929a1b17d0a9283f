// The error display and the application's message box as a user sees them: the GUI
// thread (the test's main thread) shows a box, another thread finds it, reads it and
// presses OK.

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

#include "MessageBoxReader.h"
#include "images/Exception.h"
#include "toolkit/Application.h"

namespace {

// SetUp puts this title back before each test, because one of the tests replaces it with a longer
// one.
const Text applicationTitle = "Разрезка изображений";

// Runs `show` on this thread; meanwhile another thread waits for the box it puts up,
// runs `whileUp` on it and presses OK. False when no box came up.
bool showAndAnswer(const std::function<void()>& show, const std::function<void(HWND box)>& whileUp)
{
    // Taken on the calling thread: inside the lambda the same call would name the reader, which
    // owns no box.
    const DWORD gui = GetCurrentThreadId();
    std::atomic<bool> seen{false};
    // The reader must already be running when show() is called, because show() blocks this thread
    // in the box's own message loop until OK is pressed. The reader's search gives up after the
    // default ten seconds.
    std::thread reader([&] {
        const HWND box = boxreader::waitForBoxOfThread(gui);
        if (!box)
            return;
        seen = true;
        whileUp(box);
        boxreader::pressOk(box);
    });
    show();
    // Joining before the return keeps the locals captured by reference alive for the reader, and
    // makes whatever whileUp wrote complete and readable by the caller without a lock.
    reader.join();
    return seen;
}

// The box is read while it is still up, since its texts and buttons go with it. When no box
// appears, the expectation fails but the test runs on with empty contents.
boxreader::MessageBoxContents showAndRead(const std::function<void()>& show)
{
    boxreader::MessageBoxContents contents;
    EXPECT_TRUE(showAndAnswer(show, [&](HWND box) { contents = boxreader::readMessageBox(box); }));
    return contents;
}

// Polls a condition that another thread brings about; false if it never holds.
template <class Condition>
bool waitFor(Condition condition)
{
    // 250 rounds of 20 ms give the condition about five seconds. It is tested before the first
    // sleep, so one that already holds costs no wait.
    for (int i = 0; i < 250; ++i) {
        if (condition())
            return true;
        Sleep(20);
    }
    return false;
}

void expectErrorBoxOfApplication(const boxreader::MessageBoxContents& box)
{
    EXPECT_EQ(box.windowClass, "#32770");
    EXPECT_EQ(box.owner, Application->handle());
    // An assertion here, not an expectation, so that buttons[0] below is not read from an empty
    // list. It leaves only this function; the calling test carries on.
    ASSERT_EQ(box.buttons.size(), 1u);
    EXPECT_EQ(box.buttons[0].id, IDOK);
    // The system's stock icons are shared, so comparing the handles is enough and nothing has to
    // be destroyed.
    EXPECT_EQ(box.icon, LoadIconA(nullptr, IDI_HAND)) << "not the system's error icon";
}

// A top-level test window owned by the application's window, like a form. Like a form
// it gives the focus back to its last focused control when it is activated, and its
// window procedure runs inside the event guard.
class TestWindow {
public:
    explicit TestWindow(DWORD style)
    {
        // A static local, so the class is registered by the first TestWindow only; later ones
        // reuse its atom, where registering the same name again would fail.
        static const ATOM windowClass = [] {
            WNDCLASSA c{};
            c.lpfnWndProc = procedure;
            c.hInstance = GetModuleHandleA(nullptr);
            c.lpszClassName = "ErrorDisplayTestWindow";
            return RegisterClassA(&c);
        }();
        // Without WS_CHILD the parent argument sets the owner, here the application's window. The
        // last argument carries `this` to the window procedure, which picks it up in WM_NCCREATE.
        handle_ = CreateWindowExA(0, MAKEINTATOM(windowClass), "Test", WS_OVERLAPPED | WS_CAPTION | style,
                                  100, 100, 300, 200, Application->handle(), nullptr,
                                  GetModuleHandleA(nullptr), this);
    }
    // Destroying the window still sends messages to procedure(). They find a live object, because
    // members are destroyed only after this body has run.
    ~TestWindow() { DestroyWindow(handle_); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND handle() const { return handle_; }
    HWND addEdit(int top)
    {
        return CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 10, top, 200,
                               24, handle_, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    // Runs inside the window procedure for WM_APP + n.
    std::function<void(int n)> onApp;
    std::atomic<int> cancelModes{0};

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The object's address is stored on the window as soon as it arrives, so that later
        // messages find it. A message that comes before WM_NCCREATE sees a null pointer below and
        // gets the default handling.
        if (message == WM_NCCREATE)
            SetWindowLongPtrA(window, GWLP_USERDATA,
                              LONG_PTR(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // Set beforehand so that the procedure has a defined value to return when the handler
        // throws and the assignment inside the guard never happens.
        LRESULT result = 0;
        guarded([&] { result = self ? self->onMessage(window, message, wParam, lParam)
                                    : DefWindowProcA(window, message, wParam, lParam); });
        return result;
    }

    LRESULT onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // An edit reports gaining the focus through WM_COMMAND, with the notification in the high
        // word and its own handle in lParam. This is how lastFocus_ follows SetFocus calls made by
        // a test.
        if (message == WM_COMMAND && HIWORD(wParam) == EN_SETFOCUS)
            lastFocus_ = reinterpret_cast<HWND>(lParam);
        // Only the low word tells activation; the high word holds the minimized state. The message
        // ends here because the default handling would move the focus to the window itself.
        if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && lastFocus_) {
            SetFocus(lastFocus_);
            return 0;
        }
        // Counted and then passed on, so the default handling still ends the capture.
        if (message == WM_CANCELMODE)
            ++cancelModes;
        // Sixteen messages are taken, WM_APP to WM_APP + 15, and the handler gets the distance:
        // WM_APP + 1 calls onApp(1). Without a handler they fall through to the default.
        if (message >= WM_APP && message < WM_APP + 16 && onApp) {
            onApp(int(message - WM_APP));
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND handle_ = nullptr;
    HWND lastFocus_ = nullptr;
};

class ErrorDisplay : public ::testing::Test {
protected:
    void SetUp() override { Application->setTitle(applicationTitle); }
};

// The byte comparisons below mean something only under the Russian code page.
TEST_F(ErrorDisplay, RunsUnderCodePage1251)
{
    EXPECT_EQ(GetACP(), 1251u);
}

TEST_F(ErrorDisplay, ApplicationWindowIsUnseenPopupAtScreenCentreHoldingTitle)
{
    const HWND window = Application->handle();
    ASSERT_TRUE(IsWindow(window));
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    // WS_CAPTION is made of two bits, so the masked value is compared with the whole mask; a
    // nonzero test would pass with a border alone.
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION), WS_POPUP | WS_CAPTION);
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
    RECT rect;
    GetWindowRect(window, &rect);
    // The top left corner lies at the centre and the size is zero: on a 1920 by 1080 screen the
    // rectangle is (960, 540, 960, 540).
    EXPECT_EQ(rect.left, GetSystemMetrics(SM_CXSCREEN) / 2);
    EXPECT_EQ(rect.top, GetSystemMetrics(SM_CYSCREEN) / 2);
    EXPECT_EQ(rect.right - rect.left, 0);
    EXPECT_EQ(rect.bottom - rect.top, 0);
    EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
    EXPECT_EQ(Application->title(), applicationTitle);
    // Destroyed, it would take every box's owner with it.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window)) << "a close destroyed the application's window";
}

TEST_F(ErrorDisplay, ShowsMessageWithItsPeriodUnderTitleWithOkAndErrorIcon)
{
    struct Case {
        const char* name;
        Text title;
        Exception exception;
        Text caption;
        Text text;
    };
    // Longer than the 255 characters the caption keeps, so the last case expects 45 of its 300
    // characters to be cut.
    const Text longTitle(300, 'T');
    // A period is added after a letter and after a backslash, but not after a text that already
    // ends in one, and an empty message stays empty.
    const Case cases[] = {
        {"file name ending in a letter", applicationTitle, EFOpenError("C:\\x.bmp"), applicationTitle,
         "Cannot open file C:\\x.bmp."},
        {"file name ending in a backslash", applicationTitle, EFOpenError("C:\\dir\\"), applicationTitle,
         "Cannot open file C:\\dir\\."},
        {"Cyrillic text ending in a period", applicationTitle, EOSError(5, "Отказано в доступе."),
         applicationTitle, "System Error.  Code: 5.\r\nОтказано в доступе."},
        {"empty message, a box without text", applicationTitle, Exception(""), applicationTitle, ""},
        {"the caption is the first 255 characters of the title", longTitle, EReadError(),
         longTitle.substr(0, 255), "Stream read error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application->setTitle(c.title);
        const auto box = showAndRead([&] { Application->showException(c.exception); });
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.text, c.text);
        expectErrorBoxOfApplication(box);
    }
}

TEST_F(ErrorDisplay, MessageBoxPassesTextCaptionStyleAndAnswerUnchanged)
{
    int answer = 0;
    // The expected text has no final period: unlike showException, messageBox adds none.
    const auto box =
        showAndRead([&] { answer = Application->messageBox("Введите корректные данные", "Ошибка", 0x10); });
    EXPECT_EQ(box.text, "Введите корректные данные");
    EXPECT_EQ(box.caption, "Ошибка");
    expectErrorBoxOfApplication(box);
    EXPECT_EQ(answer, IDOK);
}

TEST_F(ErrorDisplay, BoxDisablesVisibleEnabledWindowsThenRestoresActivationAndFocus)
{
    // Three windows for three outcomes: main is disabled and then enabled again, hidden stays
    // enabled throughout, and alreadyDisabled must still be disabled at the end.
    TestWindow main(WS_VISIBLE);
    main.addEdit(10);
    const HWND second = main.addEdit(40);
    TestWindow hidden(0);
    TestWindow alreadyDisabled(WS_VISIBLE | WS_DISABLED);
    SetActiveWindow(main.handle());
    // The second edit is focused, not the first, so that a return to the window's first control
    // would be noticed. The edit's notification also records it in lastFocus_, which TestWindow
    // focuses when it is activated again.
    SetFocus(second);
    ASSERT_EQ(GetActiveWindow(), main.handle());
    ASSERT_EQ(GetFocus(), second);
    RECT before;
    GetWindowRect(Application->handle(), &before);

    // Both flags start at the value that fails, so they pass only if the callback really sampled
    // the windows.
    bool mainEnabledWhileUp = true;
    bool hiddenEnabledWhileUp = false;
    ASSERT_TRUE(showAndAnswer([&] { Application->showException(EReadError()); },
                              [&](HWND) {
                                  mainEnabledWhileUp = IsWindowEnabled(main.handle());
                                  hiddenEnabledWhileUp = IsWindowEnabled(hidden.handle());
                              }));

    EXPECT_FALSE(mainEnabledWhileUp);
    EXPECT_TRUE(hiddenEnabledWhileUp) << "a hidden window was disabled";
    EXPECT_TRUE(IsWindowEnabled(main.handle()));
    EXPECT_FALSE(IsWindowVisible(hidden.handle()));
    EXPECT_FALSE(IsWindowEnabled(alreadyDisabled.handle())) << "enabled a window the box had not disabled";
    EXPECT_EQ(GetActiveWindow(), main.handle());
    EXPECT_EQ(GetFocus(), second);
    RECT after;
    GetWindowRect(Application->handle(), &after);
    EXPECT_TRUE(EqualRect(&before, &after)) << "the application's window was left moved";
}

// A box opened while another is up must not enable, when it closes, what the outer
// box disabled.
TEST_F(ErrorDisplay, NestedBoxEnablesOnlyWhatItDisabled)
{
    TestWindow main(WS_VISIBLE);
    SetActiveWindow(main.handle());
    // Runs on the GUI thread from within the outer box's message loop, so the inner box opens on
    // top of the outer one and showException is entered a second time before the first call
    // returns.
    main.onApp = [](int) { Application->showException(Exception("inner")); };
    const DWORD gui = GetCurrentThreadId();

    struct Seen {
        bool innerUp = false;
        bool mainEnabledWithInner = true;
        bool outerEnabledWithInner = true;
        bool mainEnabledAfterInner = true;
        bool outerEnabledAfterInner = false;
        Text innerText;
    } seen;
    ASSERT_TRUE(showAndAnswer([&] { Application->showException(Exception("outer")); },
                              [&](HWND outer) {
                                  // Posted messages still reach a disabled window.
                                  PostMessageA(main.handle(), WM_APP, 0, 0);
                                  // The outer box belongs to the same thread and is still visible,
                                  // so it is listed as known; otherwise the search would return it
                                  // at once.
                                  const HWND inner = boxreader::waitForBoxOfThread(gui, {outer});
                                  // The outer box still gets its OK from showAndAnswer after this
                                  // return, so the test ends, and innerUp stays false for the
                                  // assertion below.
                                  if (!inner)
                                      return;
                                  seen.innerUp = true;
                                  seen.innerText = boxreader::readMessageBox(inner).text;
                                  seen.mainEnabledWithInner = IsWindowEnabled(main.handle());
                                  seen.outerEnabledWithInner = IsWindowEnabled(outer);
                                  boxreader::pressOk(inner);
                                  // The GUI thread enables the outer box again just after
                                  // the inner one is gone.
                                  seen.outerEnabledAfterInner =
                                      waitFor([&] { return IsWindowEnabled(outer); });
                                  // Sampled while the outer box is still up: its OK is pressed
                                  // only after this callback returns. Later, main would rightly be
                                  // enabled.
                                  seen.mainEnabledAfterInner = IsWindowEnabled(main.handle());
                              }));

    ASSERT_TRUE(seen.innerUp);
    EXPECT_EQ(seen.innerText, "inner.");
    EXPECT_FALSE(seen.mainEnabledWithInner);
    EXPECT_FALSE(seen.outerEnabledWithInner);
    EXPECT_FALSE(seen.mainEnabledAfterInner) << "the inner box enabled the outer box's windows";
    EXPECT_TRUE(seen.outerEnabledAfterInner);
    EXPECT_TRUE(IsWindowEnabled(main.handle()));
    EXPECT_EQ(GetActiveWindow(), main.handle());
}

// An exception inside a window procedure is shown, and the loop takes the next message.
TEST_F(ErrorDisplay, ExceptionInWindowProcedureIsShownAndLoopGoesOn)
{
    struct Case {
        const char* name;
        std::function<void()> fail;
        Text text;
    };
    const Case cases[] = {
        {"an Exception", [] { throw EInvalidGraphic(); }, "Bitmap image is not valid."},
        {"a value of another kind", [] { throw 42; }, "Unexpected failure."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindow main(WS_VISIBLE);
        bool later = false;
        // Message 0 throws out of fail() and so never reaches the lines after it. Message 1 can
        // set `later` only if the loop survived the exception, and then it posts the quit message
        // that ends the loop.
        main.onApp = [&](int n) {
            if (n == 0)
                c.fail();
            later = true;
            PostQuitMessage(0);
        };
        // Posted before the loop starts; it waits in the queue until processMessage takes it.
        PostMessageA(main.handle(), WM_APP, 0, 0);
        boxreader::MessageBoxContents box;
        const bool shown = showAndAnswer(
            [] {
                while (Application->processMessage()) {
                }
            },
            [&](HWND window) {
                box = boxreader::readMessageBox(window);
                // OK is pressed here already, because the second message may be posted only after
                // the box has closed, and showAndAnswer presses OK only when this callback has
                // returned.
                boxreader::pressOk(window);
                // Queued once the box is gone, so that the box's own loop cannot take it.
                if (boxreader::waitUntilClosed(window))
                    PostMessageA(main.handle(), WM_APP + 1, 0, 0);
            });
        EXPECT_TRUE(shown);
        EXPECT_EQ(box.text, c.text);
        expectErrorBoxOfApplication(box);
        EXPECT_TRUE(later) << "the loop did not go on after the box";
    }
}

// How many WM_CANCELMODE the window had when the thread began to create its first box.
class CancelModesAtBoxCreation {
public:
    explicit CancelModesAtBoxCreation(const TestWindow& window) : window_(window)
    {
        // A hook procedure gets no pointer of the caller's, so it finds the object through this
        // static. It is set before the hook is installed, and only one instance can be in use at a
        // time.
        current_ = this;
        hook_ = SetWindowsHookExA(WH_CBT, onCbt, nullptr, GetCurrentThreadId());
    }
    ~CancelModesAtBoxCreation()
    {
        UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    int count() const { return count_; }

private:
    static LRESULT CALLBACK onCbt(int code, WPARAM wParam, LPARAM lParam)
    {
        // Runs on the GUI thread while the window is being created. The test for a negative count
        // keeps the first box's value, so cancel messages that arrive once the box is up do not
        // change it.
        if (code == HCBT_CREATEWND && current_ && current_->count_ < 0 &&
            boxreader::className(reinterpret_cast<HWND>(wParam)) == "#32770")
            current_->count_ = current_->window_.cancelModes;
        // The result is handed back because a nonzero value would stop the window from being
        // created.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline CancelModesAtBoxCreation* current_ = nullptr;
    const TestWindow& window_;
    HHOOK hook_ = nullptr;
    // Stays -1 when no box was created, which matches neither expected count; 0 means a box came
    // without a cancel before it.
    int count_ = -1;
};

// The handler ends a mouse capture before its box; WinMain's direct display does not.
TEST_F(ErrorDisplay, CapturingWindowGetsCancelModeBeforeHandlersBox)
{
    struct Case {
        const char* name;
        std::function<void(const Exception&)> show;
        int cancelModes;
    };
    const Case cases[] = {
        {"exception handler", [](const Exception& e) { Application->handleException(e); }, 1},
        {"error display alone", [](const Exception& e) { Application->showException(e); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hidden, so that disabling it (which also cancels modes) is not what the test sees.
        TestWindow capturing(0);
        SetCapture(capturing.handle());
        ASSERT_EQ(GetCapture(), capturing.handle());
        {
            // Lives in its own block, so the hook covers just this one box and is gone before the
            // next case installs its own.
            const CancelModesAtBoxCreation seen(capturing);
            EXPECT_TRUE(showAndAnswer([&] { c.show(EWriteError()); }, [](HWND) {}));
            EXPECT_EQ(seen.count(), c.cancelModes);
        }
        // Leaves no capture behind for the next case, whether or not the box has already ended it.
        ReleaseCapture();
    }
}

}  // namespace
