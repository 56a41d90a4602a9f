#include "wnd/base/KvWndToolkitState.h"

#include <utility>

#include "core/module/KvInitOrder.h"
#include "wnd/windows/KvSystemWnd.h"

namespace {

struct ToolkitGlobals {
    ~ToolkitGlobals() { KvWndToolkitState::Destroy(); }

    KvCriticalSection lock;
    KvWndToolkitState* state = nullptr;
};

ToolkitGlobals globals KV_INIT_ORDER(kToolkitState);

}  // namespace

KvWndToolkitState& KvWndToolkitState::Get() {
    const KvCriticalSectionLock lock(globals.lock);
    if (!globals.state)
        globals.state = new KvWndToolkitState;
    return *globals.state;
}

void KvWndToolkitState::Destroy() {
    delete std::exchange(globals.state, nullptr);
}

void KvWndToolkitState::BeginCreation(KvSystemWnd* window) {
    creationLock_.Enter();
    RemoveCreationHook();
    creating_ = window;
    creationHook_ = SetWindowsHookExW(WH_CBT, CbtHookProc, nullptr, GetCurrentThreadId());
}

void KvWndToolkitState::EndCreation() {
    creating_ = nullptr;
    RemoveCreationHook();
    creationLock_.Leave();
}

void KvWndToolkitState::AttachCreatingWindow(HWND handle) {
    if (KvSystemWnd* window = std::exchange(creating_, nullptr)) {
        window->Attach(handle);
        window->Subclass();
    }
}

LRESULT CALLBACK KvWndToolkitState::CbtHookProc(int code, WPARAM wParam, LPARAM lParam) {
    KvWndToolkitState& state = Get();
    const bool isOurs = code == HCBT_CREATEWND && state.creating_;
    if (isOurs)
        state.AttachCreatingWindow(reinterpret_cast<HWND>(wParam));
    const LRESULT result = CallNextHookEx(state.creationHook_, code, wParam, lParam);
    if (isOurs)
        state.RemoveCreationHook();
    return result;
}

void KvWndToolkitState::RemoveCreationHook() {
    if (creationHook_)
        UnhookWindowsHookEx(std::exchange(creationHook_, nullptr));
}
