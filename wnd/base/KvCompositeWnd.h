// A window with child controls. For the windowless ones it does what Windows would: it paints them, routes mouse and
// keyboard input to them, lends them its capture and its timers, and moves the focus among them with Tab.
#pragma once

#include "core/containers/KvArray.h"
#include "wnd/base/KvLayoutWnd.h"

class KvButton;
class KvCheckbox;
class KvStatic;
enum class KvCheckState : int;

class KvCompositeWnd : public KvLayoutWnd {
public:
    struct CControl {
        KvWndPtr control;
        /// The place in the Tab order.
        int orderIndex;
        bool owned;
    };

    ~KvCompositeWnd() override;

    void OnTimer(uint32_t id) override;
    void OnUpdateHotState(POINT cursor) override;
    /// The control under the point gets a mouse event first, and then this window gets it too.
    void OnMouseMove(POINT point) override;
    void OnLButtonDown(POINT point) override;
    void OnLButtonUp(POINT point) override;
    void OnMButtonDown(POINT point) override;
    void OnMButtonUp(POINT point) override;
    void OnRButtonDown(POINT point) override;
    void OnRButtonUp(POINT point) override;
    void OnXButtonDown(POINT point, uint32_t xButton) override;
    void OnXButtonUp(POINT point, uint32_t xButton) override;
    void OnButtonPress(POINT point, KvMouseButton button) override;
    void OnMouseWheel(uint16_t delta, POINT point, uint32_t keys) override;
    void OnMouseHWheel(uint16_t delta, POINT point) override;
    /// A control hears of it too when it loses the capture, whether to another window or to another control.
    void OnCaptureChanged(const KvWndPtr& newCapture) override;
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags) override;
    void OnChar(uint32_t unit, uint32_t repeat, uint32_t flags) override;
    /// The point is in pixels, as the message has it.
    bool OnContextMenu(const KvWndPtr& window, POINT screenPoint) override;
    uint32_t GetCursorAt(POINT point) override;

    const char* GetRuntimeClassName() override { return "KvCompositeWnd"; }
    bool IsKindOf(const char* name) override;
    void OnInitWnd() override;
    void OnExitWnd() override;
    bool IsLayoutDirty() override;
    bool IsAncestorOf(const KvWndPtr& window) override;
    bool AddControl(const KvWndPtr& control, bool owned) override;
    /// The control's timers do not survive the move.
    bool MoveControl(const KvWndPtr& control, KvCompositeWnd* target) override;
    KvWnd* GetCaptureControl() override { return captureControl_.Get(); }
    void SetCaptureControl(KvWnd* control) override;
    /// Does nothing once every id of the control range is in use.
    void SetControlTimer(KvWnd* control, uint32_t id, uint32_t milliseconds) override;
    bool KillControlTimer(KvWnd* control, uint32_t id) override;
    void MoveControlTimers(KvWnd* control, const KvWndPtr& newHost) override;

    virtual void PaintControls(CGDIBuffer& buffer, const RECT& clip, POINT cursor);
    virtual void DispatchMouseWheel(uint16_t delta, POINT point, uint32_t keys) { OnMouseWheel(delta, point, keys); }

    // The list of controls; later ones lie on top

    int GetControlCount() const { return controls_.GetCount(); }
    KvWndPtr GetControl(int index) const;
    /// The index, or -1.
    int FindControl(const KvWndPtr& control) const;
    /// Without `destroy` an owned control becomes the caller's.
    bool RemoveControl(int index, bool destroy);
    void RemoveAllControls();
    KvWnd* ControlFromPoint(POINT point, KvInputKind kind, bool useCapture, bool descend);
    static void RefreshParentsRecursive(const KvWndPtr& window);
    /// None of our controls has labels attached to it.
    void AlignAttachedLabels() {}

    // These make a control that this window owns, and leave its placing to the caller

    KvTypedWndPtr<KvButton> AddButton(const KvString& caption);
    KvTypedWndPtr<KvCheckbox> AddCheckbox(const KvString& caption, KvCheckState state);
    /// The separator is a line from the end of the text to the right edge.
    KvTypedWndPtr<KvStatic> AddStatic(const KvString& text, bool separator);
    KvTypedWndPtr<KvStatic> AddHeading(const KvString& text, bool separator);
    /// A bare separator.
    KvTypedWndPtr<KvStatic> AddEmptyStatic();

    // Tab order

    void GetTabOrder(KvPointerArray<CControl>& out) const;
    /// Appends, depth first.
    void GetTabStops(KvTypedWndPtrArray<KvWnd>& out) const;
    /// True when the focus moved.
    bool MoveFocusToNextControl(bool backward);

protected:
    /// Visits the controls that exist, in list order. A visit may change the list; false when it deleted this window.
    template <class Visitor>
    bool ForEachControl(Visitor visit) {
        const KvWndDeleteProbe probe(this);
        for (int i = 0; !probe.IsDeleted() && i < GetControlCount(); ++i) {
            if (const KvWndPtr control = GetControl(i))
                visit(control);
        }
        return !probe.IsDeleted();
    }

private:
    struct CControlTimer {
        KvWndPtr control;
        /// The id under which the timer runs on this window.
        uint32_t mappedId;
        uint32_t id;
        uint32_t milliseconds;
    };

    using KeyEvent = void (KvWndEvents::*)(uint32_t, uint32_t, uint32_t);

    /// False when this window did not survive the control's handler.
    template <class Handler>
    bool RouteMouse(POINT point, KvInputKind kind, Handler handle);
    bool RouteButton(POINT point, void (KvWndEvents::*event)(POINT));
    bool RoutePress(POINT point, void (KvWndEvents::*event)(POINT));
    void RouteKey(KeyEvent event, uint32_t key, uint32_t repeat, uint32_t flags);
    KvWnd* GetMouseTarget(POINT point, KvInputKind kind) { return ControlFromPoint(point, kind, true, false); }
    KvWnd* GetKeyTarget();
    void CancelClicksOfControls(const KvWnd* except);

    /// These answer an index into the timers, or -1.
    int FindControlTimer(const KvWnd* control, uint32_t id) const;
    int FindAnyControlTimer(const KvWnd* control) const;
    int FindMappedTimer(uint32_t mappedId) const;
    void RemoveControlTimer(int index);

    KvOwnedPtrArray<CControl> controls_;
    KvWndPtr captureControl_;
    KvOwnedPtrArray<CControlTimer> controlTimers_;
};

/// Null when the window is of another kind.
KvCompositeWnd* KvAsCompositeWnd(const KvWndPtr& window);
