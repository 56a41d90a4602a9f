// A pointer to a window that never dangles. It watches a toolkit window and turns null when that is deleted; for any
// other handle it makes an adapter of its own. It registers its address, so it must not be an element of a KvArray.
#pragma once

#include <cstdint>

#include "core/containers/KvArray.h"
#include "core/platform/Win32.h"
#include "wnd/base/KvWndDeleteProbe.h"

class KvWndPtr : public IKvWndDeleteProbe {
public:
    KvWndPtr() = default;
    KvWndPtr(KvWnd* window) { SetWnd(window); }
    KvWndPtr(const KvWndPtr& other) : IKvWndDeleteProbe() { Assign(other); }
    virtual ~KvWndPtr() { Release(); }

    KvWndPtr& operator=(const KvWndPtr& other) {
        Assign(other);
        return *this;
    }

    static KvWndPtr FromHandle(HWND handle);
    static KvWndPtr FromDesktopWindow();
    static KvWndPtr FromCaptureWindow();
    /// These two find windowless controls too. The option goes to the focus service.
    static KvWndPtr FromFocusWindow(bool option);
    static KvWndPtr FromPoint(POINT screenPoint);
    /// The window itself or its nearest ancestor that has a handle.
    static KvWndPtr GetHostAncestor(KvWndPtr window);
    static void AssignHwnd(KvWndPtr& pointer, HWND handle) { pointer.SetHandle(handle, false); }

    void SetWnd(KvWnd* window);
    /// The option goes to the window map.
    void SetHandle(HWND handle, bool option);
    void Assign(const KvWndPtr& other);
    void Release();

    KvWnd* Get() const { return window_; }
    KvWnd* operator->() const { return window_; }
    explicit operator bool() const { return window_ != nullptr; }
    /// These two bear a null pointer.
    HWND GetHandle() const;
    bool IsWindow() const;
    bool OwnsAdapter() const { return mode_ == Mode::Owning; }

    /// The left side decides: an adapter compares handles, a toolkit window compares objects.
    bool operator==(const KvWndPtr& other) const;

    void OnWndDelete(KvWnd*) override { window_ = nullptr; }

private:
    enum class Mode : uint32_t { Empty = 0, Weak = 1, Owning = 2 };

    void MakeAdapter(HWND handle);

    KvWnd* window_ = nullptr;
    Mode mode_ = Mode::Empty;
};

/// The same for a window whose class is known. Only the accessors need that class to be complete.
template <class T>
class KvTypedWndPtr : public KvWndPtr {
public:
    KvTypedWndPtr() = default;
    KvTypedWndPtr(T* window) : KvWndPtr(window) {}

    T* Get() const { return static_cast<T*>(KvWndPtr::Get()); }
    T* operator->() const { return Get(); }
};

template <class T>
class KvTypedWndPtrArray : public KvOwnedPtrArray<KvTypedWndPtr<T>> {
public:
    void AddWnd(T* window) { this->Add(new KvTypedWndPtr<T>(window)); }
};
