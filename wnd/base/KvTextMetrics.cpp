#include "wnd/base/KvTextMetrics.h"

#include "core/module/KvSharedTools.h"

IKvFont* KvGetDefaultFont() {
    IKvTextRenderer* renderer = KvGetTextRenderer();
    return renderer ? renderer->GetDefaultFont() : nullptr;
}

SIZE KvMeasureText(const wchar_t* text, IKvFont* font, uint32_t flags, int maxWidth) {
    SIZE size{};
    if (IKvTextRenderer* renderer = KvGetTextRenderer())
        renderer->MeasureText(&size, text, font, flags, maxWidth);
    return size;
}
