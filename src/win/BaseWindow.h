// A window as a small class over one window procedure: the procedure finds
// the object the window was made for and hands it every message, from
// WM_NCCREATE to WM_NCDESTROY. `Window` derives from BaseWindow<Window> and
// has `LRESULT handle_message(UINT, WPARAM, LPARAM)`.
#pragma once

#include <windows.h>

namespace kelvadrin::win {

template <class Window> class BaseWindow {
public:
    [[nodiscard]] HWND handle() const noexcept { return window_; }

    // For RegisterClassExW.
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        BaseWindow* self = nullptr;
        if (message == WM_NCCREATE) {
            self = static_cast<BaseWindow*>(
                static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
            self->window_ = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        } else {
            self = reinterpret_cast<BaseWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        }
        if (self == nullptr)
            return DefWindowProcW(window, message, wparam, lparam);
        const LRESULT result = static_cast<Window*>(self)->handle_message(message, wparam, lparam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            self->window_ = nullptr;
        }
        return result;
    }

protected:
    BaseWindow() = default;
    ~BaseWindow() = default;
    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;

    // Makes the window of a class registered with procedure(), for this object.
    HWND create(const wchar_t* window_class, const wchar_t* title, DWORD style, POINT at, SIZE size)
    {
        return CreateWindowExW(0, window_class, title, style, at.x, at.y, size.cx, size.cy, nullptr, nullptr,
            GetModuleHandleW(nullptr), static_cast<Window*>(this));
    }

    // The window's last messages reach the whole object: the derived class's
    // destructor calls this.
    void destroy() noexcept
    {
        if (window_ != nullptr)
            DestroyWindow(window_);
    }

    HWND window_{};
};

} // namespace kelvadrin::win
