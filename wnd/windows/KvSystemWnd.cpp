// Creating, subclassing and destroying the window.
#include "wnd/windows/KvSystemWnd.h"

#include <utility>

#include "core/module/KvApp.h"
#include "core/module/KvSharedTools.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/windows/CTransparentWindowHelper.h"
#include "wnd/windows/KvResourceLocator.h"
#include "wnd/windows/KvWndRelations.h"

namespace {

constexpr int kIconSize = 32;

class CreationScope {
public:
    explicit CreationScope(KvSystemWnd* window) { KvCoreWnd::GetToolkitState().BeginCreation(window); }
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;
    ~CreationScope() { KvCoreWnd::GetToolkitState().EndCreation(); }
};

void RemoveFromPopupList(HWND handle) {
    IKvTools* tools = KvGetToolsInterface(true);
    if (KvNumberArray<HWND>* popups = tools ? tools->GetPopupWindowList() : nullptr)
        popups->RemoveAt(popups->IndexOf(handle));
}

}  // namespace

KvSystemWnd::~KvSystemWnd() {
    // Without the tools module there is no list left that could still lead to this object.
    if (GetHWND() && KvGetToolsInterface(false)) {
        KvSystemWnd::Unsubclass();
        ForgetHandle();
    }
}

bool KvSystemWnd::IsKindOf(const char* name) {
    return IsSameName(name, "KvSystemWnd") || IsSameName(name, "KvMessageWnd") || KvMessageWnd::IsKindOf(name);
}

bool KvSystemWnd::Create(uint32_t exStyle, const wchar_t* className, const wchar_t* windowName, uint32_t style,
                         const RECT& rect, const KvWndPtr& parent) {
    if (IsWindow())
        return false;
    const KvWndPtr liveParent = parent.IsWindow() ? parent : KvWndPtr();
    KvCoreWnd::SetParent(liveParent);
    const HWND host = KvWndPtr::GetHostAncestor(liveParent).GetHandle();
    const KvString registered = KvRegisterToolkitWndClass(className, KvGetWindowProcService().GetWindowProc());

    const KvWndDeleteProbe probe(this);
    const CreationScope creation(this);
    const HWND handle = CreateWindowExW(exStyle, registered, windowName, style, rect.left, rect.top, KvWidth(rect),
                                        KvHeight(rect), host, nullptr, KvGetAppInstance(), nullptr);
    if (!probe.IsDeleted())
        GetToolkitState().AttachCreatingWindow(handle);
    if (!probe.HasSurvived())
        return false;
    SetVisibleFlag(style & WS_VISIBLE);
    if (exStyle & WS_EX_TRANSPARENT)
        CTransparentWindowHelper().MakeTransparent(this);
    return probe.HasSurvived();
}

bool KvSystemWnd::OnCreate(CREATESTRUCTW*) {
    const KvWndDeleteProbe probe(this);
    RunInitWnd();
    if (probe.HasSurvived() && WantsClipboardViewer()) {
        const HWND next = SetClipboardViewer(GetHWND());
        if (probe.HasSurvived())
            KvWndPtr::AssignHwnd(nextClipboardViewer_, next);
    }
    return true;
}

bool KvSystemWnd::DestroyWnd() {
    if (IsAlive(false) && !RunExitWnd())
        return false;
    if (!IsWindow()) {
        Attach(nullptr);
        return false;
    }
    const KvWndDeleteProbe probe(this);
    RemoveFromPopupList(GetHWND());
    const bool destroyed = DestroyWindow(GetHWND());
    if (probe.IsDeleted())
        return destroyed;
    Attach(nullptr);
    if (destroyed)
        OnDestroyed();
    return destroyed;
}

void KvSystemWnd::OnDestroy() {
    const KvWndDeleteProbe probe(this);
    // The last viewer of the chain has no next one, and must leave all the same.
    if (nextClipboardViewer_ || WantsClipboardViewer())
        ChangeClipboardChain(GetHWND(), std::exchange(nextClipboardViewer_, {}).GetHandle());
    if (probe.HasSurvived() && IsAlive(false) && !IsForeignWnd())
        RunExitWnd();
    DefaultIfSurvived(this, probe);
}

void KvSystemWnd::OnChangeCbChain(const KvWndPtr& removed, const KvWndPtr& next) {
    const KvWndDeleteProbe probe(this);
    Default();
    if (!probe.HasSurvived())
        return;
    if (removed == nextClipboardViewer_)
        nextClipboardViewer_ = next;
    else if (nextClipboardViewer_)
        nextClipboardViewer_->SendMsg(WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(removed.GetHandle()),
                                      reinterpret_cast<LPARAM>(next.GetHandle()));
}

bool KvSystemWnd::Attach(HWND handle) {
    if (handle == GetHWND())
        return IsWindow();
    if (GetHWND())
        ForgetHandle();
    if (handle)
        KvGetWindowMap().Add(handle, this);
    else
        savedProc_ = DefWindowProcW;
    return KvMessageWnd::Attach(handle);
}

void KvSystemWnd::ForgetHandle() {
    KvGetWindowMap().Remove(GetHWND());
    RemoveFromPopupList(GetHWND());
    FreeIcon();
}

bool KvSystemWnd::Subclass() {
    if (!IsWindow())
        return false;
    if (IsOwnWindowProc())
        return true;
    const auto ours = reinterpret_cast<LONG_PTR>(KvGetWindowProcService().GetWindowProc());
    const LONG_PTR present = GetWindowLongPtrW(GetHWND(), GWLP_WNDPROC);
    if (present == ours)
        return true;
    if (!SetWindowLongPtrW(GetHWND(), GWLP_WNDPROC, ours))
        return false;
    savedProc_ = reinterpret_cast<WNDPROC>(present);
    return true;
}

bool KvSystemWnd::Unsubclass() {
    const bool restores = savedProc_ != DefWindowProcW && IsOwnWindowProc();
    if (restores)
        KvGetWindowProcService().RestoreWindowProc(GetHWND(), &savedProc_);
    else
        savedProc_ = DefWindowProcW;
    return restores;
}

bool KvSystemWnd::AttachForeign(HWND handle) {
    Attach(handle);
    if (!Subclass()) {
        Attach(nullptr);
        return false;
    }
    SetWndState(KvWndStateForeign);
    return true;
}

bool KvSystemWnd::IsOwnWindowProc() {
    return IsWindow() && SendMsg(KVWM_QUERYWNDOBJECT, 0, 0) == reinterpret_cast<LRESULT>(GetWnd());
}

bool KvSystemWnd::RemovePendingMessages(UINT message, bool all) {
    const HWND handle = GetHWND();
    bool removedAny = false;
    for (MSG queued; handle && (all || !removedAny) && PeekMessageW(&queued, handle, message, message, PM_REMOVE);) {
        // Windows hands out WM_QUIT whatever the filter.
        if (queued.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(queued.wParam));
            break;
        }
        removedAny = true;
    }
    return removedAny;
}

bool KvSystemWnd::OnSetCursor(const KvWndPtr& /*window*/, int /*hitTest*/, UINT /*mouseMessage*/) {
    return ShowStockCursor(GetCursorAt(KvGetCursorPosLogical(this)));
}

bool KvSystemWnd::ShowStockCursor(uint32_t cursorId) {
    if (cursorId == KvCursorId::kNone)
        return false;
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(cursorId)));
    return true;
}

bool KvSystemWnd::SetApplicationIcon() {
    if (!IsWindow() || !KvGetService(&IKvTools::GetProductInfo, false))
        return false;
    const KvString path = KvLocateResourceFile(L"Application.ico", KvResourceKind::Art);
    FreeIcon();
    if (!path.IsEmpty())
        icon_ =
            static_cast<HICON>(LoadImageW(GetOwnerModule(), path, IMAGE_ICON, kIconSize, kIconSize, LR_LOADFROMFILE));
    SendMsg(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMsg(WM_SETICON, ICON_SMALL, 0);
    return true;
}

void KvSystemWnd::FreeIcon() {
    if (icon_)
        DestroyIcon(std::exchange(icon_, nullptr));
}
