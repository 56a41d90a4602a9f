#include "wnd/base/KvCallbackWnd.h"

void KvCallbackWnd::FireEvent(uint32_t eventId, uint8_t flag, uint64_t param) {
    if (subscriptions_.IsEmpty())
        return;
    KvCallbackEventInfo info = {.sender = this, .flag = flag, .eventId = eventId, .param = param};
    DispatchCallbacks(info);
}

bool KvCallbackWnd::FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (subscriptions_.IsEmpty())
        return false;
    KvCallbackEventInfo info = {
        .sender = this, .kind = CallbackKind::Message, .message = message, .wParam = wParam, .lParam = lParam};
    DispatchCallbacks(info);
    result = info.result;
    return info.handled > 0;
}

void KvCallbackWnd::DispatchCallbacks(KvCallbackEventInfo& info) {
    const KvWndDeleteProbe probe(this);
    for (int i = 0; probe.HasSurvived() && i < subscriptions_.GetCount(); ++i) {
        const KvCallbackInformation& subscription = *subscriptions_[i];
        const uint32_t id = subscription.kind == CallbackKind::Event ? info.eventId : info.message;
        if (subscription.id != id || !subscription.receiver)
            continue;
        if (info.kind == CallbackKind::Event && !subscription.receiver->IsAlive(true))
            continue;
        // A copy, because the handler may delete this window and the subscription with it.
        const auto handler = subscription.handler;
        handler(info);
        ++info.handled;
    }
}
