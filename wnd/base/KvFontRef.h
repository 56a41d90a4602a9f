// A holder of one font of the image module, which it releases if it owns it.
#pragma once

#include "core/platform/IKvImage.h"

class KvFontRef {
public:
    KvFontRef() = default;
    KvFontRef(IKvFont* font, bool owned) : font_(font), owned_(owned) {}
    KvFontRef(const KvFontRef&) = delete;
    KvFontRef& operator=(const KvFontRef&) = delete;
    ~KvFontRef() { Assign(nullptr, false); }

    IKvFont* Get() const { return font_; }
    bool IsOwned() const { return owned_; }

    /// Being lent the very font that it holds changes nothing.
    void Assign(IKvFont* font, bool owned) {
        if (font == font_ && !owned)
            return;
        if (font_ && owned_)
            font_->Release();
        font_ = font;
        owned_ = owned;
    }

private:
    IKvFont* font_ = nullptr;
    bool owned_ = false;
};
