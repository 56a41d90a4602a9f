/*
 * Drives real windows through the wrapper classes and compares the state of each object with what
 * Windows reports for its handle. MessageLog records the state in which a message first arrives,
 * and one-shot handlers stored in `once` run in the middle of creation or destruction. Close takes
 * effect only when messages are pumped, so Await follows it, whereas the results of DestroyWnd are
 * checked straight after the call.
 */
#include "tests/wnd/TestWindows.h"
#include "wnd/base/KvWndServices.h"
#include "wnd/windows/KvWndRelations.h"

namespace {

class MessageLog : public Noting<KvSystemWnd> {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // emplace leaves an existing entry alone, so a repeated message, or a second life of the
        // window, does not overwrite the first state.
        states.emplace(message, GetWndState());
        return Noting::WindowProc(message, wParam, lParam);
    }

    void OnDestroyed() override { Note("Destroyed"); }
    void OnFirstShow() override { Note("FirstShow"); }

    /// The state in which each message first found the window.
    std::map<UINT, KvWndState> states;
};

LRESULT CALLBACK NarrowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return message == WM_USER ? 42 : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

TEST(KvSystemWnd, GetsEveryMessageFromTheFirstAndCanBeCreatedAgain) {
    MessageLog window;
    window.once["InitWnd"] = [&] { EXPECT_EQ(window.GetWndState(), KvWndStateCreating); };
    window.once["ExitWnd"] = [&] { EXPECT_EQ(window.GetWndState(), KvWndStateClosing); };
    Open(window);
    // Windows sends WM_NCCREATE from inside the call that creates the window, so the object must
    // be tied to the handle before that call returns; `at` throws if the message was missed.
    EXPECT_EQ(window.states.at(WM_NCCREATE), KvWndStateNone);
    EXPECT_TRUE(window.IsAlive(true) && window.IsOwnWindowProc());
    EXPECT_EQ(window.GetSystemClassName(), kTestWindowClass);
    EXPECT_FALSE(window.Create(0, kTestWindowClass, L"", WS_POPUP, {}, {}));

    const HWND handle = window.GetHWND();
    window.Close();
    ASSERT_TRUE(window.Await("Destroyed"));
    EXPECT_FALSE(IsWindow(handle) || window.DestroyWnd());
    EXPECT_EQ(window.states.at(WM_NCDESTROY), KvWndStateClosed);

    Open(window);
    window.DestroyWnd();
    // FirstShow comes once per object and not once per handle: four events from the first life,
    // three from the second.
    EXPECT_EQ(window.Seen({"InitWnd", "FirstShow", "ExitWnd", "Destroyed"}),
              (Events{"InitWnd", "FirstShow", "ExitWnd", "Destroyed", "InitWnd", "ExitWnd", "Destroyed"}));
}

TEST(KvSystemWnd, CreationsNestAndAFailedOneLeavesNoHookBehind) {
    MessageLog outer;
    std::unique_ptr<TestWindow> inner;
    outer.once["InitWnd"] = [&] { inner = std::make_unique<TestWindow>(outer, RECT{0, 0, 10, 10}); };
    Open(outer);
    EXPECT_EQ(GetParent(inner->GetHWND()), outer.GetHWND());
    EXPECT_TRUE(inner->IsOwnWindowProc() && outer.IsOwnWindowProc());
    outer.DestroyWnd();

    struct Refusing : KvSystemWnd {
        bool OnCreate(CREATESTRUCTW*) override { return false; }
    } refusing;
    EXPECT_FALSE(refusing.Create(0, kTestWindowClass, L"", WS_POPUP, {}, {}));
    // Windows refuses a WS_CHILD window without a parent before any message reaches it, so no
    // first message is there to take the creation hook away.
    EXPECT_FALSE(outer.Create(0, kTestWindowClass, L"", WS_CHILD, {}, {}));
    // A leftover hook would seize the next window created on this thread. Both objects still
    // without a handle show that this one went unclaimed.
    const ForeignWindow unrelated(L"STATIC");
    EXPECT_EQ(refusing.GetHWND(), nullptr);
    EXPECT_EQ(outer.GetHWND(), nullptr);
}

TEST(KvSystemWnd, AClassThatCannotBeRegisteredBecomesASubclassedStatic) {
    KvSystemWnd window;
    ASSERT_TRUE(window.Create(WS_EX_TRANSPARENT, L"", L"", WS_POPUP, {}, {}));
    EXPECT_EQ(window.GetSystemClassName(), L"Static");
    EXPECT_TRUE(window.IsAlive(false));
    // DLGC_STATIC is the system control's own answer, so messages the object does not handle still
    // reach the original procedure.
    EXPECT_EQ(window.SendMsg(WM_GETDLGCODE, 0, 0), DLGC_STATIC);

    BYTE alpha = 0;
    EXPECT_TRUE(GetLayeredWindowAttributes(window.GetHWND(), nullptr, &alpha, nullptr));
    EXPECT_EQ(alpha, 254);
    window.DestroyWnd();
}

TEST(KvSystemWnd, DestructionFromOutsideClosesAndDetachesTheObject) {
    TestWindow window;
    const HWND handle = window.GetHWND();
    const KvWndPtr control = &AddControlTo(window, {});
    DestroyWindow(handle);
    EXPECT_EQ(window.GetWndState(), KvWndStateClosed);
    EXPECT_EQ(window.GetHWND(), nullptr);
    EXPECT_EQ(KvGetWindowMap().Find(handle, false), nullptr);
    EXPECT_FALSE(control);
}

TEST(KvSystemWnd, SubclassesAForeignWindowWhoseProcedureIsOnlyAHandle) {
    WNDCLASSA narrowClass{};
    narrowClass.lpfnWndProc = NarrowProc;
    narrowClass.lpszClassName = "Narrow";
    ASSERT_TRUE(RegisterClassA(&narrowClass));
    const ForeignWindow foreign(L"Narrow", L"Caption");
    // Asked through the wide function, Windows gives an opaque handle for the procedure of an ANSI
    // window. It is no address that can be called directly; only CallWindowProc understands it.
    const LONG_PTR original = GetWindowLongPtrW(foreign, GWLP_WNDPROC);
    ASSERT_NE(original, reinterpret_cast<LONG_PTR>(NarrowProc));
    {
        MessageLog window;
        ASSERT_TRUE(window.AttachForeign(foreign) && window.Subclass());
        EXPECT_TRUE(window.IsForeignWnd());
        EXPECT_EQ(SendMessageW(foreign, WM_USER, 0, 0), 42);
        EXPECT_TRUE(window.states.contains(WM_USER));
        EXPECT_EQ(window.GetText(), L"Caption");

        EXPECT_TRUE(window.Unsubclass());
        EXPECT_FALSE(window.IsOwnWindowProc() || window.Unsubclass());
        // Left subclassed on purpose: the end of the scope destroys the object, which has to put
        // the original procedure back.
        EXPECT_TRUE(window.Subclass());
    }
    EXPECT_EQ(GetWindowLongPtrW(foreign, GWLP_WNDPROC), original);
}

TEST(KvSystemWnd, AWindowOfAnotherProcessIsNotAttachedAndNothingIsPostedToIt) {
    KvSystemWnd window;
    EXPECT_FALSE(window.AttachForeign(GetDesktopWindow()));
    EXPECT_EQ(window.GetHWND(), nullptr);
    // PostMessageW accepts a null window and posts to the calling thread, so PostMsg has to refuse
    // by itself when nothing is attached.
    EXPECT_FALSE(window.PostMsg(WM_USER, 0, 0));
}

TEST(KvSystemWnd, DefaultHandlesTheOuterMessageAfterANestedOne) {
    struct Window : TestWindow {
        LRESULT OnNcHitTest(POINT) override {
            // SetText sends messages to this same window in the middle of the hit test. Default
            // takes no arguments, so the object must have gone back to the outer message by then.
            SetText(L"Nested");
            return Default();
        }
    } window;
    EXPECT_EQ(window.SendMsg(WM_NCHITTEST, 0, MAKELPARAM(150, 150)), HTCLIENT);
    EXPECT_EQ(window.GetText(), L"Nested");
}

TEST(KvSystemWnd, PendingMessagesAreRemovedSinglyOrAll) {
    TestWindow window;
    for (int i = 0; i < 3; ++i)
        window.PostMsg(WM_USER, 0, 0);
    EXPECT_TRUE(window.RemovePendingMessages(WM_USER, false));
    EXPECT_TRUE(window.RemovePendingMessages(WM_USER, true));
    EXPECT_FALSE(window.RemovePendingMessages(WM_USER, true));
}

TEST(KvSystemWnd, ClipboardViewersKeepTheirChainWhole) {
    struct Viewer : KvSystemWnd {
        Viewer() { Create(0, kTestWindowClass, L"", WS_POPUP, {}, {}); }
        bool WantsClipboardViewer() override { return true; }
    } first, second, third;
    EXPECT_EQ(GetClipboardViewer(), third.GetHWND());
    // A new viewer goes to the head, so the chain is third, second, first. Third must now link to
    // first, or its own removal would leave the destroyed second at the head.
    second.DestroyWnd();
    PumpMessages();
    third.DestroyWnd();
    EXPECT_EQ(GetClipboardViewer(), first.GetHWND());
    first.DestroyWnd();
    EXPECT_EQ(GetClipboardViewer(), nullptr);
}

TEST(KvBasicWnd, ZOrderChangesOnlyWhenAsked) {
    TestWindow parent;
    const RECT rect = {0, 0, 10, 10};
    TestWindow a(parent, rect);
    TestWindow b(parent, rect);
    const auto top = [&] { return KvWndPtr::FromHandle(GetTopWindow(parent.GetHWND())).Get(); };
    b.SetWndPos(rect, KvZOrder::kTop | SWP_NOZORDER, {});
    a.SetWndPos(rect, 0, {});
    EXPECT_EQ(top(), &b);
    // Asked for both ends at once, the bottom wins, which brings a to the top.
    b.SetWndPos(rect, KvZOrder::kTop | KvZOrder::kBottom, {});
    EXPECT_EQ(top(), &a);
    a.SetWndPos(rect, SWP_HIDEWINDOW, &b);
    EXPECT_EQ(top(), &b);
    EXPECT_FALSE(a.IsVisible(false, false));

    parent.SetWndPos(kTestWindowRect, KvZOrder::kTopmost, {});
    parent.BringToFront(true);
    EXPECT_TRUE(parent.GetExStyle() & WS_EX_TOPMOST);
}

TEST(KvBasicWnd, FrameMarginsComeFromTheWindowOnlyWhenItAcknowledges) {
    struct Window : TestWindow {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message != 0x8BB8)
                return TestWindow::WindowProc(message, wParam, lParam);
            *reinterpret_cast<RECT*>(lParam) = {1, 2, 637, 476};
            return answer;
        }
        LRESULT answer = 0x18FB2;
    } window;
    // The rectangle matches an outer one of 640 by 480: 640 - 637 = 3 on the right and 480 - 476 =
    // 4 at the bottom. With the answer 1 below, the same rectangle is ignored.
    EXPECT_EQ(window.GetNonClientMargins(), (RECT{1, 2, 3, 4}));
    window.answer = 1;
    EXPECT_EQ(window.GetNonClientMargins(), RECT{});
}

TEST(KvBasicWnd, AnAdapterAnswersForAForeignWindow) {
    const ForeignWindow edit(L"EDIT", L"", WS_POPUP | WS_VISIBLE);
    const KvWndPtr adapter = edit.Ptr();
    EXPECT_TRUE(adapter->WantsKey(VK_LEFT));
    EXPECT_FALSE(adapter->WantsKey(VK_TAB) || adapter->WantsKey(VK_RETURN) || adapter->IsTabStop());
    EXPECT_TRUE(adapter->ModifyStyle(0, WS_TABSTOP, 0));
    // Removing and adding the same bit changes nothing, hence false; the tab stop checked next is
    // still there, so adding wins over removing.
    EXPECT_FALSE(adapter->ModifyStyle(WS_TABSTOP, WS_TABSTOP, 0));
    EXPECT_TRUE(adapter->IsTabStop() && adapter->IsTopLevel() && adapter->IsCurrentProcess());

    const std::wstring longText(1000, L'x');
    adapter->SetText(longText.c_str());
    EXPECT_EQ(adapter->GetText(), longText.c_str());
    EXPECT_TRUE(adapter->DestroyWnd());
    EXPECT_EQ(adapter->GetText(), L"");
}

TEST(KvBasicWnd, TheTextOfAListBoxIsItsSelectedItemIfAny) {
    const ForeignWindow list(L"ListBox", L"Caption");
    for (const wchar_t* item : {L"First", L"Second"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(KvGetWndText(list), L"");
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    EXPECT_EQ(KvGetWndText(list), L"Second");
}
