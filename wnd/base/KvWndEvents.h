// The events of a window, with what they do when nobody overrides them. Points are logical units in the window's
// client coordinates unless their name says otherwise. Any handler may destroy or delete any window, its own included.
// The tools module calls through this table, so the order of the operations is binary interface.
#pragma once

#include <cstdint>

#include "core/platform/Win32.h"
#include "wnd/base/KvWndConstants.h"

class CGDIBuffer;
class CLayoutHelper;
class KvWndPtr;

class KvWndEvents {
public:
    /// Hands the message that is being handled to the window's original procedure, if it has one.
    virtual LRESULT Default() { return 0; }
    /// Called by the message pump before it dispatches; true consumes the message.
    virtual bool PreTranslateMessage(MSG& /*message*/) { return false; }
    /// Called by the window procedure for every message.
    virtual LRESULT HandleMessage(UINT /*message*/, WPARAM, LPARAM) { return 0; }

    // Life

    /// False makes the creation fail.
    virtual bool OnCreate(CREATESTRUCTW*) { return true; }
    virtual void OnDestroy() { Default(); }
    virtual void OnClose() { Default(); }
    virtual void OnNcDestroy() { Default(); }
    virtual void OnNcCalcSize(bool /*calcValidRects*/, LPARAM /*parameters*/) { Default(); }
    virtual void OnShowWindow(bool /*show*/, uint32_t /*status*/) { Default(); }
    virtual void OnEnable(bool /*enabled*/) { Default(); }
    virtual void OnWindowPosChanging(WINDOWPOS*) { Default(); }
    virtual void OnWindowPosChanged(WINDOWPOS*) { Default(); }
    virtual void OnTimer(uint32_t /*id*/) { Default(); }

    // Painting and layout

    virtual void OnPaint(HDC, const RECT& /*deviceRect*/) {}
    /// False keeps what was drawn off the screen.
    virtual bool OnDraw(CGDIBuffer&, const RECT& /*client*/, POINT /*cursor*/) { return true; }
    /// Comes before each paint, so that hover and pressed looks can follow the cursor.
    virtual void OnUpdateHotState(POINT /*cursor*/) {}
    virtual void OnBeginLayout() {}
    virtual void OnLayout(CLayoutHelper&) {}
    virtual void OnEndLayout() {}
    /// These two are in device pixels. The second comes only when something has really changed.
    virtual void OnSize(uint32_t /*type*/, int /*width*/, int /*height*/) {}
    virtual void OnSizeChanged(uint32_t /*type*/, int /*width*/, int /*height*/) { Default(); }
    virtual void OnSizing(uint32_t /*edge*/, RECT*) { Default(); }
    virtual void OnMoving(RECT*) { Default(); }
    virtual void OnGetMinMaxInfo(MINMAXINFO*) { Default(); }

    // Mouse

    virtual void OnMouseMove(POINT) { Default(); }
    /// Comes for every move to a new point.
    virtual void OnMouseHover(POINT) {}
    virtual void OnMouseEnter(POINT) {}
    virtual void OnMouseLeave() {}
    virtual void OnLButtonDown(POINT) { Default(); }
    virtual void OnLButtonUp(POINT) { Default(); }
    virtual void OnMButtonDown(POINT) { Default(); }
    virtual void OnMButtonUp(POINT) { Default(); }
    virtual void OnRButtonDown(POINT) { Default(); }
    virtual void OnRButtonUp(POINT) { Default(); }
    virtual void OnXButtonDown(POINT, uint32_t /*xButton*/) { Default(); }
    virtual void OnXButtonUp(POINT, uint32_t /*xButton*/) { Default(); }
    /// The first press of a sequence of clicks.
    virtual void OnButtonPress(POINT, KvMouseButton) {}
    virtual void CancelClick() {}
    virtual void OnButtonClick(POINT, KvMouseButton, int /*count*/) {}
    virtual void OnLClick(POINT) {}
    virtual void OnLButtonDblClk(POINT) {}
    virtual void OnLTripleClick(POINT) {}
    virtual void OnMClick(POINT) {}
    virtual void OnRClick(POINT) {}
    /// A delta is the 16 bits that the message carries; read it as signed.
    virtual void OnMouseWheel(uint16_t /*delta*/, POINT, uint32_t /*keys*/) { Default(); }
    virtual void OnMouseHWheel(uint16_t /*delta*/, POINT) { Default(); }
    virtual void OnCaptureChanged(const KvWndPtr& /*newCapture*/) { Default(); }
    virtual LRESULT OnNcHitTest(POINT /*screenPoint*/) { return Default(); }
    virtual void OnNcMouseMove(POINT /*screenPoint*/) { Default(); }
    virtual void ReservedEvent1() {}

    // Keyboard, scrolling and focus

    virtual void OnKeyDown(uint32_t /*key*/, uint32_t /*repeat*/, uint32_t /*flags*/) { Default(); }
    virtual void OnKeyUp(uint32_t /*key*/, uint32_t /*repeat*/, uint32_t /*flags*/) { Default(); }
    virtual void OnChar(uint32_t /*unit*/, uint32_t /*repeat*/, uint32_t /*flags*/) { Default(); }
    virtual void OnFlick(POINT, uint32_t /*direction*/) {}
    virtual void OnVScroll(uint32_t /*code*/, uint32_t /*position*/, const KvWndPtr& /*bar*/) { Default(); }
    virtual void OnHScroll(uint32_t /*code*/, uint32_t /*position*/, const KvWndPtr& /*bar*/) { Default(); }
    /// The point is in screen pixels, or kKvNoPoint from the keyboard. False lets Default run.
    virtual bool OnContextMenu(const KvWndPtr& /*window*/, POINT /*screenPoint*/) { return false; }
    /// These two come from the tools module's focus service.
    virtual void OnSetFocus(const KvWndPtr& /*other*/) {}
    virtual void OnKillFocus(const KvWndPtr& /*other*/) {}
    virtual void OnActivateApp(bool /*active*/, uint32_t /*threadId*/) { Default(); }
    virtual void OnActivate(uint32_t /*state*/, const KvWndPtr& /*other*/, bool /*minimized*/) { Default(); }
    virtual bool OnNcActivate(bool /*active*/) { return Default() != 0; }
    virtual uint32_t GetCursorAt(POINT) { return KvCursorId::kNone; }
    virtual LRESULT OnGetFont(WPARAM) { return Default(); }
    virtual LRESULT OnGetDlgCode(WPARAM) { return Default(); }

    // The system and commands

    virtual void OnDrawClipboard() { Default(); }
    virtual void OnChangeCbChain(const KvWndPtr& /*removed*/, const KvWndPtr& /*next*/) { Default(); }
    virtual bool OnQueryEndSession() { return Default() != 0; }
    virtual void OnEndSession(bool /*ending*/) { Default(); }
    virtual LRESULT OnPowerBroadcast(WPARAM /*event*/) { return Default(); }
    virtual LRESULT OnDeviceChange(uint32_t /*event*/, LPARAM /*data*/) { return Default(); }
    virtual void OnDisplayChange(uint32_t /*bitsPerPixel*/, uint32_t /*width*/, uint32_t /*height*/) { Default(); }
    virtual void OnSysColorChange() { Default(); }
    virtual void OnHotKey(WPARAM /*id*/, LPARAM) { Default(); }
    virtual bool ReservedEvent2() { return false; }
    virtual LRESULT OnAppCommand(WPARAM, LPARAM) { return Default(); }
    virtual LRESULT OnSysCommand(WPARAM, LPARAM) { return Default(); }
    virtual LRESULT OnPrivateMessage(WPARAM, LPARAM) { return 0; }
    virtual void OnTouchScroll(int /*delta*/) {}
    virtual void OnGesture(const GESTUREINFO&) {}
    /// Asked once, right after OnCreate.
    virtual bool WantsTouch() { return false; }
    virtual void OnCommand(uint32_t /*id*/, uint32_t /*code*/) {}
    virtual void OnToolkitCommand(uint32_t /*id*/) {}
    virtual void OnNotify(uint32_t /*idFrom*/, uint32_t /*code*/, NMHDR*, LRESULT& /*result*/) {}
    virtual bool ReservedEvent3() { return false; }
    /// Hands a message straight to the object, without going through Windows.
    virtual LRESULT SendWndMessage(UINT /*message*/, WPARAM, LPARAM) { return 0; }

protected:
    ~KvWndEvents() = default;
};
