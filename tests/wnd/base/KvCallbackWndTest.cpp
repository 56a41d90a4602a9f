#include "tests/wnd/TestWindows.h"

namespace {

class Receiver : public TestWindow {
public:
    using KvCallbackWnd::Subscribe;

    void Plain() { Note("Plain"); }
    void WithRecord(KvCallbackEventInfo& info) { Note("Record " + std::to_string(info.flag + info.param)); }
    LRESULT Sum(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) + lParam; }

    Events Calls() const { return Seen({"Plain", "Record 42"}); }
};

}  // namespace

TEST(KvCallbackWnd, SubscribersOfTheEventRunInOrderEvenThoseAddedMeanwhile) {
    Receiver receiver;
    TestControl& sender = AddControlTo(receiver, {});
    sender.AddCallback(&receiver, KvEventClicked, &Receiver::Plain);
    sender.AddCallback(&receiver, KvEventRepeat, &Receiver::Plain);
    sender.AddCallback(&receiver, KvEventClicked, &Receiver::WithRecord);
    receiver.once["Plain"] = [&] { sender.AddCallback(&receiver, KvEventClicked, &Receiver::Plain); };
    sender.FireEvent(KvEventClicked, 2, 40);
    EXPECT_EQ(receiver.Calls(), (Events{"Plain", "Record 42", "Plain"}));
}

TEST(KvCallbackWnd, ClosedAndDeletedReceiversAreSkippedAndADeletedSenderEndsTheDelivery) {
    Receiver closed;
    auto deleted = std::make_unique<Receiver>();
    Receiver receiver;
    TestControl& sender = AddControlTo(receiver, {});
    for (Receiver* subscriber : {&closed, deleted.get(), &receiver, &receiver})
        sender.AddCallback(subscriber, KvEventClicked, &Receiver::Plain);
    closed.DestroyWnd();
    deleted.reset();

    receiver.once["Plain"] = [&] { receiver.RemoveAllControls(); };
    sender.FireEvent(KvEventClicked, 0, 0);
    EXPECT_EQ(closed.Calls(), Events{});
    EXPECT_EQ(receiver.Calls(), Events{"Plain"});
}

TEST(KvCallbackWnd, AMessageSubscriberAnswersInPlaceOfTheWindow) {
    Receiver window;
    window.AddCallback(&window, KVWM_PRIVATE, &Receiver::Sum);
    EXPECT_EQ(window.SendMsg(KVWM_PRIVATE, 3, 4), 0);
    window.Subscribe(KvCallbackWnd::CallbackKind::Message, KVWM_PRIVATE, &window, &Receiver::Sum);
    EXPECT_EQ(window.SendMsg(KVWM_PRIVATE, 3, 4), 7);
    EXPECT_EQ(window.SendWndMessage(KVWM_PRIVATE, 5, 4), 9);
}
