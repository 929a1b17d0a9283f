#pragma once

#include <windows.h>

#include <utility>

// Move-only owners of the system's handles, one per kind of release.

// A GDI object (font, brush, bitmap), deleted when it goes.
template <class Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    ~GdiObject() { reset(); }
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept
    {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset()
    {
        if (handle_)
            ::DeleteObject(handle_);
        handle_ = nullptr;
    }

private:
    Handle handle_ = nullptr;
};

// The painting of one WM_PAINT, from BeginPaint to EndPaint.
class PaintDc {
public:
    explicit PaintDc(HWND window) : window_(window) { dc_ = ::BeginPaint(window_, &paint_); }
    ~PaintDc()
    {
        if (window_)
            ::EndPaint(window_, &paint_);
    }
    PaintDc(PaintDc&& other) noexcept : window_(std::exchange(other.window_, nullptr)), dc_(other.dc_), paint_(other.paint_) {}
    PaintDc& operator=(PaintDc&&) = delete;
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;

    HDC get() const { return dc_; }
    const RECT& area() const { return paint_.rcPaint; }

private:
    HWND window_;
    HDC dc_ = nullptr;
    PAINTSTRUCT paint_{};
};

// A window's drawing context (the screen's for no window), released when it goes.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
    ~WindowDc()
    {
        if (dc_)
            ::ReleaseDC(window_, dc_);
    }
    WindowDc(WindowDc&& other) noexcept : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}
    WindowDc& operator=(WindowDc&&) = delete;
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// An object selected into a drawing context; the one before it is selected back when it goes.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~SelectedObject()
    {
        if (dc_)
            ::SelectObject(dc_, previous_);
    }
    SelectedObject(SelectedObject&& other) noexcept : dc_(std::exchange(other.dc_, nullptr)), previous_(other.previous_) {}
    SelectedObject& operator=(SelectedObject&&) = delete;
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Memory the shell hands over, freed with CoTaskMemFree when it goes.
template <class T>
class TaskMemory {
public:
    explicit TaskMemory(T* memory) : memory_(memory) {}
    ~TaskMemory() { ::CoTaskMemFree(memory_); }
    TaskMemory(TaskMemory&& other) noexcept : memory_(std::exchange(other.memory_, nullptr)) {}
    TaskMemory& operator=(TaskMemory&&) = delete;
    TaskMemory(const TaskMemory&) = delete;
    TaskMemory& operator=(const TaskMemory&) = delete;

    T* get() const { return memory_; }
    explicit operator bool() const { return memory_ != nullptr; }

private:
    T* memory_;
};
