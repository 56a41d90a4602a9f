// The push button: a frame of the skin with the caption over it. A skin element may have a fifth frame, a mask; the
// button then takes the mouse only where that is opaque.
#pragma once

#include "wnd/controls/KvButtonBase.h"

class IKvSkinElement;

class KvButton : public KvButtonBase {
public:
    bool OnDraw(CGDIBuffer& target, const RECT& rect, POINT cursor) override;

    const char* GetRuntimeClassName() override { return "KvButton"; }
    bool IsKindOf(const char* name) override { return IsSameName(name, "KvButton") || KvButtonBase::IsKindOf(name); }
    SIZE GetLayoutSize(const KvSizeConstraint&) override;
    bool HitTestClient(POINT point, KvInputKind kind) override;
    void OnRepeat() override { FireEvent(KvEventRepeat, 0, 0); }

    /// Whether the button asks for at least the usual size of a button, however short its caption.
    void SetStandardSize(bool standardSize) { standardSize_ = standardSize; }
    /// An empty name is that of the ordinary button.
    void SetSkinNames(const KvString& frame, const KvString& item);
    /// A frame that is not stretched is centred.
    void SetStretch(bool stretch) { stretch_ = stretch; }

private:
    KvString GetFrameName() const { return frameName_.IsEmpty() ? KvString(L"Frame") : frameName_; }
    KvString GetItemName() const { return itemName_.IsEmpty() ? KvString(L"Button") : itemName_; }
    IKvSkinElement* GetSkinElement() const;
    void DrawFrame(IKvImage& target, const RECT& rect, IKvSkinElement& element) const;

    bool standardSize_ = true;
    KvString frameName_;
    KvString itemName_;
    bool stretch_ = true;
};

/// The size that a button would ask for with this caption, translated, in the default font.
SIZE CalcButtonSize(const KvString& caption, const KvString& frameName, const KvString& itemName);
