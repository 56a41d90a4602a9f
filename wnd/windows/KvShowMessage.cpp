#include "wnd/windows/KvShowMessage.h"

#include "core/module/KvSharedTools.h"
#include "core/platform/KvMessageRequest.h"

namespace {

void SetDetail(KvMessageRequest& request, const wchar_t* detail) {
    constexpr uint16_t kFlagsToKeep = 0xFF00;
    request.detail.SetText(detail);
    for (KvBstr& companion : request.detailCompanions)
        companion.Reset();
    request.detailFlags &= kFlagsToKeep;
}

}  // namespace

void KvShowMessage(const wchar_t* text, const wchar_t* caption, const KvString& detail) {
    IKvMessageService* service = KvGetService(&IKvTools::GetMessageService, true);
    if (!service)
        return;

    KvMessageRequest request;
    request.text.SetText(text);
    request.caption.SetText(caption);
    request.option = 0;
    service->PrepareMessage(&request);
    if (!detail.IsEmpty())
        SetDetail(request, detail);
    service->ShowMessage(&request);
}
