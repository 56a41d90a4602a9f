// A layout cursor: a free rectangle that shrinks as pieces are taken from its edges.
#pragma once

#include <climits>

#include "wnd/base/KvGeometry.h"

/// The usual margin, and gap between controls, before scaling.
constexpr int kKvStandardSpacing = 8;

/// In place of a gap: the helper's own spacing.
constexpr int kKvHelperGap = INT_MAX;

class CLayoutHelper {
public:
    CLayoutHelper() = default;
    explicit CLayoutHelper(const RECT& rect, int gap = 0) : bounds(rect), freeRect(rect), spacing(gap) {}
    CLayoutHelper(const CLayoutHelper&) = default;
    CLayoutHelper& operator=(const CLayoutHelper&) = default;
    virtual ~CLayoutHelper() = default;

    /// A negative length means all of the free one. A size that does not fit is reduced unless it may overflow.
    RECT GetCenteredRect(SIZE size, bool mayOverflow, bool keepAspect) const;

    /// Each cuts a strip and a gap off the free rectangle, and answers a helper in which the strip is free.
    CLayoutHelper TakeLeft(int width, int gap);
    CLayoutHelper TakeRight(int width, int gap);
    CLayoutHelper TakeTop(int height, int gap);
    CLayoutHelper TakeBottom(int height, int gap);

    RECT bounds{};
    RECT freeRect{};
    int spacing = 0;

private:
    int ResolveGap(int gap) const { return gap == kKvHelperGap ? spacing : gap; }
};

/// Indents the free rectangle by the margins, and gives them back at the end of the scope.
class KvUndoLayoutIndent {
public:
    KvUndoLayoutIndent(CLayoutHelper& layout, const RECT& margins) : layout_(layout), margins_(margins) {
        layout_.freeRect = KvDeflate(layout_.freeRect, margins_);
    }
    KvUndoLayoutIndent(const KvUndoLayoutIndent&) = delete;
    KvUndoLayoutIndent& operator=(const KvUndoLayoutIndent&) = delete;
    ~KvUndoLayoutIndent() { layout_.freeRect = KvInflate(layout_.freeRect, margins_); }

private:
    CLayoutHelper& layout_;
    RECT margins_;
};
