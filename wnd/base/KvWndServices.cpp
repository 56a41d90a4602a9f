#include "wnd/base/KvWndServices.h"

#include "core/module/KvSharedTools.h"

namespace {

IKvWindowServices* GetWindowServices() {
    return KvGetService(&IKvTools::GetWindowServices, true);
}

}  // namespace

IKvWindowProcService& KvGetWindowProcService() {
    return *GetWindowServices()->GetWindowProcService(true);
}

IKvFocusService* KvGetFocusService() {
    IKvWindowServices* services = GetWindowServices();
    return services ? services->GetFocusService(true) : nullptr;
}

IKvWindowMap& KvGetWindowMap() {
    return *GetWindowServices()->GetWindowMap(true);
}

IKvDpiScaler& KvGetDpiScaler() {
    return *GetWindowServices()->GetDpiScaler(true);
}

int KvScale(int length) {
    return KvGetDpiScaler().Scale(length, false);
}

POINT KvToLogical(POINT point, KvPointSpace space) {
    POINT logical{};
    KvGetDpiScaler().PointToLogical(&logical, &point, space);
    return logical;
}

RECT KvToLogical(const RECT& rect, KvRectSpace space) {
    RECT logical{};
    KvGetDpiScaler().RectToLogical(&logical, &rect, space);
    return logical;
}

RECT KvToDevice(const RECT& rect, KvRectSpace space) {
    RECT device{};
    KvGetDpiScaler().RectToDevice(&device, &rect, space);
    return device;
}

KvColor KvGetPaletteColor(KvPaletteIndex index) {
    IKvProductInfo* product = KvGetService(&IKvTools::GetProductInfo, false);
    return product ? product->GetPaletteColor(index) : 0;
}

IKvSkin* KvGetSkin() {
    return KvGetService(&IKvTools::GetSkin, false);
}

IKvSkinElement* KvGetSkinElement(const wchar_t* frame, const wchar_t* item, bool option) {
    IKvSkin* skin = KvGetSkin();
    IKvSkinElement* element = skin ? skin->GetElement(frame, item, option) : nullptr;
    return element && element->IsValid() ? element : nullptr;
}
