/*
 * Drives an application object through DllMain notifications and checks when it starts, when it
 * stops and which window classes it removes. The attaches and detaches are counted, so their order
 * and number decide what each expectation sees. A separate test covers the splitting of command
 * lines.
 */
#include "core/module/KvApp.h"

#include "tests/support/Testing.h"

namespace {

struct CountingApp : KvApp {
    bool InitInstance() override {
        ++starts;
        return !refuses;
    }
    bool ExitInstance() override {
        ++stops;
        return KvApp::ExitInstance();
    }
    bool Notify(DWORD reason) { return DllMain(GetModuleHandleW(nullptr), reason, nullptr); }

    bool refuses = false;
    int starts = 0;
    int stops = 0;
};

WNDCLASSW ClassNamed(const wchar_t* name) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = name;
    return windowClass;
}

bool IsRegistered(const wchar_t* name) {
    WNDCLASSW found;
    return GetClassInfoW(GetModuleHandleW(nullptr), name, &found);
}

}  // namespace

// An application object stays the module's for good, so these are static.

TEST(App, OnlyTheFirstAttachStartsAndOnlyTheLastDetachStops) {
    static CountingApp app;
    for (const DWORD reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_PROCESS_ATTACH, DLL_PROCESS_DETACH})
        EXPECT_TRUE(app.Notify(reason));
    // Two process attaches and one detach leave one attach open, so nothing has stopped yet. The
    // thread attach does not count.
    EXPECT_EQ(std::pair(app.starts, app.stops), std::pair(1, 0));
    EXPECT_FALSE(app.GetArguments().IsEmpty());
    app.Notify(DLL_PROCESS_DETACH);
    EXPECT_EQ(app.stops, 1);

    app.refuses = true;
    EXPECT_FALSE(app.Notify(DLL_PROCESS_ATTACH));
    app.Notify(DLL_PROCESS_DETACH);
    // The refused attach and the detach after it add two stops, so ExitInstance has to cope with a
    // start that did not succeed.
    EXPECT_EQ(app.stops, 3);
}

TEST(App, UnregistersOnlyTheWindowClassesThatItRegistered) {
    static CountingApp app;
    app.Notify(DLL_PROCESS_ATTACH);
    const WNDCLASSW foreign = ClassNamed(L"Somebody Else's");
    RegisterClassW(&foreign);
    // The class exists already, which counts as success but does not make it the application's own
    // to remove.
    EXPECT_TRUE(app.RegisterWndClass(foreign));
    EXPECT_TRUE(app.RegisterWndClass(ClassNamed(L"Ours")));
    EXPECT_TRUE(IsRegistered(L"Ours"));

    app.Notify(DLL_PROCESS_DETACH);
    EXPECT_FALSE(IsRegistered(L"Ours"));
    EXPECT_TRUE(IsRegistered(L"Somebody Else's"));
}

TEST(App, SplitsCommandLines) {
    const struct {
        const wchar_t* line;
        int count;
        const wchar_t* joined;
    } cases[] = {
        {L"   ", 0, L""},
        {LR"(a  "b c" d)", 3, L"a|b c|d"},
        {LR"("" x)", 2, L"|x"},
        {LR"("a"b "open end)", 3, L"a|b|open end"},
        {LR"(a\"b "c\\" d)", 3, LR"(a\"b|c\\|d)"},
        {L"a\tb", 1, L"a\tb"},
    };
    // A closing quote ends an argument even without a space, so "a"b gives two. A quote inside a
    // word, a backslash and a tab are ordinary characters.
    for (const auto& c : cases) {
        // The old entry shows that the array is emptied first, even for a blank line.
        KvStringArray arguments{L"stale"};
        KvParseCommandLine(arguments, c.line);
        EXPECT_EQ(arguments.GetCount(), c.count) << c.line;
        EXPECT_EQ(arguments.Join(L"|"), c.joined);
    }
}
