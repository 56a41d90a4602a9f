// What all windows of a module share, and the hook that binds a new handle to its object before the first message.
// The state is made on first use and lasts until the module's static objects are destroyed.
#pragma once

#include "core/system/KvCriticalSection.h"
#include "wnd/base/KvGeometry.h"

class KvSystemWnd;

class KvWndToolkitState {
public:
    static KvWndToolkitState& Get();
    static void Destroy();

    /// Guards the delete probes of every window.
    KvCriticalSection& GetProbeLock() { return probeLock_; }

    /// Where on the screen a hover popup was last dismissed. Resting on that very point opens none.
    POINT GetLastPopupPoint() const { return lastPopupPoint_; }
    void SetLastPopupPoint(POINT point) { lastPopupPoint_ = point; }

    /// Between these two the creation lock is held, and the first window that the thread creates is given to the
    /// object. Creations may nest.
    void BeginCreation(KvSystemWnd* window);
    void EndCreation();
    /// Does nothing once the object has its handle.
    void AttachCreatingWindow(HWND handle);

private:
    static LRESULT CALLBACK CbtHookProc(int code, WPARAM wParam, LPARAM lParam);
    void RemoveCreationHook();

    KvCriticalSection probeLock_;
    KvSystemWnd* creating_ = nullptr;
    HHOOK creationHook_ = nullptr;
    KvCriticalSection creationLock_;
    POINT lastPopupPoint_ = kKvNoPoint;
};
