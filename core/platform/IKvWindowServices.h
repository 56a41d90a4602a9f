// What the tools module does for the window toolkit. The order of the operations is binary interface.
#pragma once

#include "core/platform/Win32.h"

class KvWnd;
class KvWndPtr;

class IKvWindowProcService {
public:
    /// Waits for one message and dispatches it; false when the queue was told to quit.
    virtual bool PumpMessage(MSG* message) = 0;
    /// True when the module consumed a message that the toolkit made up.
    virtual bool OfferMessage(MSG* message, int reserved = 0, bool option = true) = 0;
    /// Translates and dispatches a message that has been taken from the queue.
    virtual void ProcessMessage(MSG* message) = 0;
    /// The procedure of every toolkit window: it hands each message to the object in the window map.
    virtual WNDPROC GetWindowProc() = 0;
    virtual void RestoreWindowProc(HWND window, WNDPROC* saved) = 0;

protected:
    ~IKvWindowProcService() = default;
};

/// Keeps the keyboard focus, which may lie on a windowless control.
class IKvFocusService {
public:
    virtual void GetFocusWindow(KvWndPtr* out, bool option) = 0;
    /// With `orInside`, a focus on a descendant counts too.
    virtual bool HasFocus(KvWndPtr window, bool orInside, bool option) = 0;
    /// The window inside the given one that has the focus, or null.
    virtual KvWnd* GetFocusedChild(KvWndPtr window) = 0;
    virtual void SetFocusTo(KvWndPtr window) = 0;
    virtual void OnFocusGained(KvWndPtr window, KvWndPtr other) = 0;
    virtual void OnFocusLost(KvWndPtr window, KvWndPtr other) = 0;

protected:
    ~IKvFocusService() = default;
};

class IKvWindowMap {
public:
    virtual void Add(HWND handle, KvWnd* window) = 0;
    virtual void Remove(HWND handle) = 0;
    virtual KvWnd* Find(HWND handle, bool option) = 0;

protected:
    ~IKvWindowMap() = default;
};

enum class KvPointSpace : int { Client = 0, Screen = 1 };
enum class KvRectSpace : int { Client = 0, Window = 1, Screen = 2 };

class IKvDpiScaler {
public:
    /// 1.0 at 96 dpi.
    virtual double GetScaleFactor() = 0;
    /// The length on this display of a length that was designed at 96 dpi.
    virtual int Scale(int length, bool isClientSize) = 0;
    virtual void PointToLogical(POINT* out, const POINT* in, KvPointSpace space) = 0;
    virtual void RectToLogical(RECT* out, const RECT* in, KvRectSpace space) = 0;
    virtual void RectToDevice(RECT* out, const RECT* in, KvRectSpace space) = 0;

protected:
    ~IKvDpiScaler() = default;
};

/// Only the focus service may be missing.
class IKvWindowServices {
public:
    virtual IKvWindowProcService* GetWindowProcService(bool create) = 0;
    virtual IKvFocusService* GetFocusService(bool create) = 0;
    virtual IKvWindowMap* GetWindowMap(bool create) = 0;
    virtual void Reserved() = 0;
    virtual IKvDpiScaler* GetDpiScaler(bool create) = 0;

protected:
    ~IKvWindowServices() = default;
};
