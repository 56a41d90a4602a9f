// A top-level window: it finds itself an owner, opens over it or where the user last left it, stays on a monitor, and
// can run modally, with Enter and Escape standing for OK and Cancel. The object outlives its window, and can open
// again.
#pragma once

#include <optional>

#include "wnd/windows/KvControlsWnd.h"

/// What a modal popup answers, unless KVWM_ENDPOPUP gave it another value.
namespace KvPopupResult {
constexpr int kNone = -1;
constexpr int kOk = 1;
constexpr int kCancel = 2;
}  // namespace KvPopupResult

enum class KvSizingMode : int { Fixed = 0, Free = 1, HeightOnly = 2, WidthOnly = 3, Frameless = 4 };

class KvPopupWnd : public KvControlsWnd {
public:
    ~KvPopupWnd() override;

    bool PreTranslateMessage(MSG& message) override;
    void OnClose() override;
    void OnTimer(uint32_t id) override;
    bool OnDraw(CGDIBuffer& buffer, const RECT& client, POINT cursor) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;

    void OnInitWnd() override;
    bool IsLayoutAllowed() override { return !creating_; }
    bool SetWndPosCore(const KvWndPtr& insertAfter, int x, int y, int width, int height, uint32_t flags) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnSetCursor(const KvWndPtr& window, int hitTest, UINT mouseMessage) override;

    /// A zero size means the layout size. A `topLevel` popup has no owner; for any other an empty parent means "find
    /// one". Without `placeNow` the window stays hidden until PlaceAndShow.
    virtual bool Create(const KvWndPtr& parent, SIZE size, bool topLevel, bool placeNow);
    virtual bool PlaceAndShow(SIZE size);
    /// False leaves Enter and Escape to the message's target.
    virtual bool WantsDialogKeys(const MSG&) { return true; }
    virtual KvSizingMode GetSizingMode() { return KvSizingMode::Fixed; }
    virtual bool HasSystemMenu() { return true; }
    virtual bool HasThinBorder() { return false; }
    virtual KvString GetTitle() { return {}; }
    /// The setting that remembers where the popup was; empty for none.
    virtual KvString GetPlacementKey() { return {}; }
    virtual KvString GetPlacementSection() { return L"Properties"; }
    virtual bool RestoresSavedSize() { return true; }
    virtual int GetShowCommand() { return SW_SHOW; }
    virtual void OnOK() { EndPopup(KvPopupResult::kOk); }
    virtual void OnCancel() { Close(); }

    /// Creates the window if need be and runs it modally. There is no window afterwards.
    int DoModal(const KvWndPtr& parent = {}, SIZE size = {});
    /// Keeps the owner disabled until the window is destroyed, the object deleted or the thread told to quit.
    int RunModal();
    /// Gives the owner back its input, and the focus to whoever had it before.
    void EndModal();
    void SavePlacement();
    void CenterOnOwner();

    static KvWndPtr FindOwner(KvWndPtr parent);
    /// Centred over the owner, or else over the second window, or else on the primary monitor.
    static RECT CalcPopupRect(SIZE size, DWORD threadId, const KvWndPtr& owner, const KvWndPtr& second);
    /// Moves the rectangle without resizing it.
    static RECT KeepOnMonitors(const RECT& rect);

protected:
    /// Records the result, ends the modal state, saves the placement and destroys the window.
    void EndPopup(int result);

private:
    uint32_t GetCreationStyle(bool topLevel);
    bool HandleDialogKey(const MSG& message);

    SIZE ChooseSize(SIZE wanted);
    /// These answer the size that the window is meant to have now.
    SIZE Place(SIZE size, const std::optional<WINDOWPLACEMENT>& saved);
    SIZE RestorePlacement(WINDOWPLACEMENT placement, SIZE size);
    std::optional<WINDOWPLACEMENT> LoadPlacement();
    /// Centres the popup, at the given size, if the rectangle is off every monitor or too small to find.
    void EnsureOnMonitor(SIZE size, const RECT& rect);
    void MoveOverOwner(SIZE size, uint32_t flags);
    void EnforceSize(SIZE size);

    int result_ = KvPopupResult::kNone;
    bool runningModally_ = false;
    bool ownerDisabled_ = false;
    KvWndPtr previousFocus_;
    bool creating_ = false;
    bool inOwnMove_ = false;
};
