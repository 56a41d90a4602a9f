#include "tests/wnd/TestWindows.h"
#include "wnd/base/KvWndServices.h"

TEST(KvWndPtr, EveryCopyTurnsNullWhenTheWindowIsDeleted) {
    auto window = std::make_unique<TestControl>();
    const KvTypedWndPtr<TestControl> first = window.get();
    KvWndPtr second = first;
    const KvWndDeleteProbe probe(window.get());
    EXPECT_EQ(first.Get(), window.get());

    window.reset();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(probe.IsDeleted());
    EXPECT_TRUE(KvWndPtr() == KvWndPtr(second));
    second.Release();
}

TEST(KvWndPtr, AProbeMayRemoveOthersWhileTheWindowTellsThem) {
    struct Remover final : IKvWndDeleteProbe {
        void OnWndDelete(KvWnd*) override { victim.reset(); }
        std::unique_ptr<KvWndPtr> victim;
    } remover;
    auto window = std::make_unique<TestControl>();
    window->AddDeleteProbe(&remover);
    remover.victim = std::make_unique<KvWndPtr>(window.get());
    const KvWndPtr last = window.get();

    window.reset();
    EXPECT_FALSE(remover.victim);
    EXPECT_FALSE(last);
}

TEST(KvWndPtr, AHandleLeadsToItsToolkitObjectOrToAnAdapterOfOnesOwn) {
    TestWindow window;
    EXPECT_EQ(KvWndPtr::FromHandle(window.GetHWND()).Get(), &window);
    EXPECT_FALSE(KvWndPtr::FromHandle(nullptr));

    const ForeignWindow foreign(L"STATIC", L"Caption");
    KvWndPtr adapter = foreign.Ptr();
    const KvWndPtr copy = adapter;
    const KvWndPtr fromObject = adapter.Get();
    EXPECT_EQ(adapter->GetWndState(), KvWndStateAdapter);
    EXPECT_TRUE(copy == adapter);
    EXPECT_FALSE(KvWndPtr(&window) == adapter);
    adapter.Release();
    EXPECT_EQ(copy->GetText(), L"Caption");
    EXPECT_EQ(fromObject.GetHandle(), foreign);
}

TEST(KvWndPtr, TheLeftSideDecidesHowPointersCompare) {
    const ForeignWindow foreign(L"STATIC");
    const KvWndPtr adapter = foreign.Ptr();
    KvSystemWnd subclass;
    ASSERT_TRUE(subclass.AttachForeign(foreign));
    EXPECT_TRUE(adapter == KvWndPtr(&subclass));
    EXPECT_FALSE(KvWndPtr(&subclass) == adapter);
    EXPECT_EQ(KvWndPtr(adapter).Get(), &subclass);
}

TEST(KvWnd, ClassesAreKnownByName) {
    KvControlWnd control;
    KvSystemWnd system;
    KvPopupWnd popup;
    const Events everyName = {
        "KvWnd",       "KvCoreWnd", "KvLayoutWnd",   "KvCompositeWnd", "KvCallbackWnd", "KvBasicWnd", "KvMessageWnd",
        "KvSystemWnd", "KvDrawWnd", "KvControlsWnd", "KvPopupWnd",     "KvControlWnd",  "kvwnd",      ""};
    const struct {
        KvWnd& window;
        std::string name;
        std::string kinds;
    } cases[] = {
        {control, "KvControlWnd", "KvControlWnd "},
        {system, "KvSystemWnd", "KvBasicWnd KvMessageWnd KvSystemWnd "},
        {popup, "KvControlsWnd", "KvBasicWnd KvMessageWnd KvSystemWnd KvDrawWnd KvControlsWnd "},
    };
    for (const auto& c : cases) {
        std::string kinds;
        for (const std::string& name : everyName)
            kinds += c.window.IsKindOf(name.c_str()) ? name + " " : "";
        EXPECT_EQ(c.window.GetRuntimeClassName(), c.name);
        EXPECT_EQ(kinds, "KvWnd KvCoreWnd KvLayoutWnd KvCompositeWnd " + c.kinds);
    }
}

TEST(KvWnd, OperationsKeepTheSlotsThatTheToolsModuleCalls) {
    // A pointer to a virtual member holds one more than its offset in the table.
    const auto slot = [](auto member) {
        uintptr_t offset = 0;
        std::memcpy(&offset, &member, sizeof offset);
        return (offset - 1) / sizeof(void*);
    };
    EXPECT_EQ(slot(&KvWnd::PreTranslateMessage), 1U);
    EXPECT_EQ(slot(&KvWnd::HandleMessage), 2U);
    EXPECT_EQ(slot(&KvWnd::OnTimer), 12U);
    EXPECT_EQ(slot(&KvWnd::OnSetFocus), 57U);
    EXPECT_EQ(slot(&KvWnd::OnKillFocus), 58U);
    EXPECT_EQ(slot(&KvWnd::SendWndMessage), 85U);
    EXPECT_EQ(slot(&KvWnd::GetUserFlag) - slot(&KvWnd::GetRuntimeClassName), 103U);
    EXPECT_EQ(slot(&KvBasicWnd::Attach), slot(&KvControlWnd::Create));
}

TEST(KvWnd, OwnedUserDataIsDeletedWhenReplacedAndWithTheWindow) {
    struct Counted : KvWndUserData {
        explicit Counted(int& counter) : deletions(counter) {}
        ~Counted() override { ++deletions; }
        int& deletions;
    };
    int deletions = 0;
    Counted borrowed(deletions);
    {
        KvControlWnd window;
        window.SetUserData(new Counted(deletions), KvOwnership::kOwned);
        window.SetUserData(window.GetUserData(), KvOwnership::kOwned);
        EXPECT_EQ(deletions, 0);
        window.SetUserData(&borrowed, KvOwnership::kBorrowed);
        window.SetUserData(new Counted(deletions), KvOwnership::kOwned);
        EXPECT_EQ(deletions, 1);

        auto* array = new Counted[3]{Counted(deletions), Counted(deletions), Counted(deletions)};
        KvWndPtr(&window)->SetUserData(array, KvOwnership::kOwned | KvOwnership::kArray);
        EXPECT_EQ(window.GetUserData(), array);
        window.SetUserData(new Counted(deletions), KvOwnership::kOwned);
        EXPECT_EQ(deletions, 5);
    }
    EXPECT_EQ(deletions, 6);
}
