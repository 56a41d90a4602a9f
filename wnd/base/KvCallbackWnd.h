// Lets a window tell others of its events without knowing them. Delivery is synchronous and in the order of
// subscription, and ends as soon as a handler destroys or deletes the sender.
#pragma once

#include <functional>
#include <type_traits>

#include "wnd/base/KvCompositeWnd.h"

// The events that the controls fire.
constexpr uint32_t KvEventClicked = 70;
constexpr uint32_t KvEventRepeat = 71;
constexpr uint32_t KvEventHoverPopup = 72;
constexpr uint32_t KvEventDoubleClick = 73;

class KvCallbackWnd : public KvCompositeWnd {
public:
    enum class CallbackKind : uint32_t { Event = 0, Message = 1 };

    /// One delivery.
    struct KvCallbackEventInfo {
        KvCallbackWnd* sender = nullptr;
        CallbackKind kind = CallbackKind::Event;
        uint8_t flag = 0;
        uint32_t eventId = 0;
        uint64_t param = 0;
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        /// The subscriptions that have run so far.
        int handled = 0;
        LRESULT result = 0;
    };

    /// One subscription.
    struct KvCallbackInformation {
        CallbackKind kind;
        /// The event, or the message.
        uint32_t id;
        KvWndPtr receiver;
        std::function<void(KvCallbackEventInfo&)> handler;
    };

    virtual void FireEvent(uint32_t eventId, uint8_t flag, uint64_t param);
    /// True when a subscriber took the message.
    virtual bool FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    virtual void DispatchCallbacks(KvCallbackEventInfo& info);

    /// Has a method of the receiver called for the event, whenever the receiver is alive. The method takes nothing, or
    /// a KvCallbackEventInfo&, or (WPARAM, LPARAM) and answers an LRESULT.
    template <class Receiver, class Method>
    void AddCallback(Receiver* receiver, uint32_t eventId, Method method) {
        Subscribe(CallbackKind::Event, eventId, receiver, method);
    }

protected:
    template <class Receiver, class Method>
    void Subscribe(CallbackKind kind, uint32_t id, Receiver* receiver, Method method) {
        const auto handler = [receiver, method]([[maybe_unused]] KvCallbackEventInfo& info) {
            if constexpr (std::is_invocable_v<Method, Receiver*>)
                std::invoke(method, receiver);
            else if constexpr (std::is_invocable_v<Method, Receiver*, KvCallbackEventInfo&>)
                std::invoke(method, receiver, info);
            else
                info.result = std::invoke(method, receiver, info.wParam, info.lParam);
        };
        subscriptions_.Add(new KvCallbackInformation{kind, id, receiver, handler});
    }

private:
    KvOwnedPtrArray<KvCallbackInformation> subscriptions_;
};
