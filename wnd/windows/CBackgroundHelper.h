// Paints what lies behind a window's controls, in one of several ways.
#pragma once

#include "core/containers/KvOwnedPtr.h"
#include "core/platform/IKvSkin.h"
#include "wnd/base/KvWnd.h"
#include "wnd/windows/CGDIBuffer.h"

class CBackgroundHelper {
public:
    /// Back to painting nothing.
    void Reset() { *this = {}; }
    void UseColor(KvColor color);
    void UseImage(KvOwnedPtr<IKvImage> image);
    void UseSkinElement(const KvString& frame, const KvString& item, int stateIndex);
    void UseDialogBackground() { Use(Mode::Dialog); }
    /// What the window's ancestors show there, or else the dialog background.
    void UseInherited() { Use(Mode::Inherited); }

    /// An empty clip means the whole rectangle. False when the background is still unpainted.
    bool Paint(KvWnd* window, CGDIBuffer& buffer, const RECT& rect, const RECT& clip) const;

    /// The skin's element, or a plain colour when the skin has none.
    static bool PaintDialogBackground(CGDIBuffer& buffer, const RECT& rect);
    static IKvSkinElement* GetDialogElement();
    /// Asks the ancestors of a child window in turn; true when one of them painted.
    static bool PaintFromAncestors(KvWnd& window, CGDIBuffer& buffer, const RECT& rect);

private:
    enum class Mode : uint32_t { Nothing = 0, Color = 1, Image = 2, SkinElement = 3, Dialog = 4, Inherited = 5 };

    void Use(Mode mode);
    static bool PaintInherited(KvWnd* window, CGDIBuffer& buffer, const RECT& rect);

    Mode mode_ = Mode::Nothing;
    KvColor color_ = 0;
    KvString frame_;
    KvString item_;
    int stateIndex_ = 0;
    KvOwnedPtr<IKvImage> image_;
};
