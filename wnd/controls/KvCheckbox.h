// A box from the skin and a caption that wraps. It takes the mouse only over the two as they were last painted.
#pragma once

#include "wnd/controls/KvButtonBase.h"

class IKvSkinElement;

enum class KvCheckState : int { Unchecked = 0, Checked = 1, Indeterminate = 2 };

class KvCheckbox : public KvButtonBase {
public:
    bool OnDraw(CGDIBuffer& target, const RECT& rect, POINT cursor) override;

    const char* GetRuntimeClassName() override { return "KvCheckbox"; }
    bool IsKindOf(const char* name) override { return IsSameName(name, "KvCheckbox") || KvButtonBase::IsKindOf(name); }
    SIZE GetLayoutSize(const KvSizeConstraint& constraint) override;
    bool HitTestClient(POINT point, KvInputKind kind) override;
    /// An indeterminate box becomes checked.
    void OnClicked() override;

    KvCheckState GetCheckState() const { return checkState_; }
    /// Fires KvEventClicked.
    void SetCheckState(KvCheckState state);

private:
    void DrawBox(IKvImage& target, const RECT& box, IKvSkinElement& element) const;

    KvCheckState checkState_ = KvCheckState::Unchecked;
    RECT hitRect_{};
};
