// What the tools module does for the window toolkit.
#pragma once

#include <map>

#include "core/platform/IKvWindowServices.h"
#include "core/system/KvCriticalSection.h"
#include "wnd/base/KvWndPtr.h"

namespace tools {

/// All that the module knows about toolkit windows. Any thread may use it.
class WindowRegistry final : public IKvWindowMap {
public:
    void Add(HWND handle, KvWnd* window) override;
    void Remove(HWND handle) override;
    KvWnd* Find(HWND handle, bool option) override;

    /// The windowless control that has the focus whenever Windows gives it to the handle.
    KvWndPtr GetFocusedControl(HWND handle);
    void SetFocusedControl(HWND handle, const KvWndPtr& control);

    bool IsEmpty();
    /// Drops the windows that a client leaves behind, whose code is about to be unloaded.
    void ForgetClient(HINSTANCE client);

private:
    struct Entry {
        KvWnd* window = nullptr;
        KvWndPtr focusedControl;
    };

    KvCriticalSection lock_;
    std::map<HWND, Entry> entries_;
};

WindowRegistry& Windows();
IKvFocusService& FocusService();
IKvDpiScaler& DpiScaler();
void RefreshScaleFactor();

}  // namespace tools
