// Windows place their children in code. This layer runs the layout pass and has the operations that OnLayout uses.
#pragma once

#include "wnd/base/CLayoutHelper.h"
#include "wnd/base/KvCoreWnd.h"

/// In place of a gap: the standard spacing, scaled.
constexpr int kKvStandardGap = -1;

enum class KvVerticalAlign : int { Fill = 0, Top = 1, Center = 2 };

class KvLayoutWnd : public KvCoreWnd {
public:
    const char* GetRuntimeClassName() override { return "KvLayoutWnd"; }
    bool IsKindOf(const char* name) override { return IsSameName(name, "KvLayoutWnd") || KvCoreWnd::IsKindOf(name); }
    int GetMoveCount() override { return moveCount_; }
    int GetLayoutCount() override { return layoutCount_; }
    bool IsLayoutDirty() override { return layoutDirty_; }
    void SetLayoutDirty() override { layoutDirty_ = true; }
    SIZE GetLayoutSize(const KvSizeConstraint&) override { return layoutSize_; }

    /// That of a button for a control without a preference.
    virtual int GetControlHeight(const KvWndPtr& control, int width);
    virtual int GetControlWidth(const KvWndPtr& control);
    /// Moves the control and shows it. With `fit` its attached labels get their share of the rectangle first.
    virtual void PlaceControl(const KvWndPtr& control, const RECT& rect, bool fit);
    virtual void LayoutAttachedLabels(const KvWndPtr& /*control*/, CLayoutHelper&) {}
    /// The window size that goes with a client size.
    virtual SIZE CalcIdealSize(SIZE client, bool addMargins, bool scale);
    virtual bool IsLayoutAllowed() { return true; }

    void Relayout();
    void SetLayoutSize(SIZE size) { layoutSize_ = size; }
    static int GetDefaultButtonHeight();

    /// A column inside the standard margins, without a lower end to speak of. The layout size widens to hold it.
    CLayoutHelper InitFixedWidthColumn(int width);

    /// Gives the control the whole free rectangle, which stays free.
    void LayoutCentered(const KvWndPtr& control, const CLayoutHelper& layout);
    /// A control without a preferred width takes all that is left.
    void LayoutFromLeft(const KvWndPtr& control, CLayoutHelper& layout, int gap = kKvStandardGap,
                        KvVerticalAlign align = KvVerticalAlign::Fill);
    void LayoutFromRight(const KvWndPtr& control, CLayoutHelper& layout, int gap = kKvStandardGap);
    /// Takes a row from the top. A control without height takes no gap either.
    void LayoutFullWidth(const KvWndPtr& control, CLayoutHelper& layout, int gap = kKvStandardGap);

protected:
    void CountMove() { ++moveCount_; }

private:
    int GetWidthThatFits(const KvWndPtr& control, const CLayoutHelper& layout);

    SIZE layoutSize_ = {kKvAnyLength, kKvAnyLength};
    int moveCount_ = 0;
    int layoutCount_ = 0;
    bool layoutDirty_ = false;
};
