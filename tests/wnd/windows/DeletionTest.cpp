// Any handler may end any window. Freed memory is poisoned here, so touching such a window afterwards crashes.
#include <span>

#include "core/module/KvSharedTools.h"
#include "tests/support/Heap.h"
#include "tests/wnd/TestWindows.h"
#include "wnd/base/KvWndServices.h"

namespace {

using Window = Noting<KvPopupWnd>;
using WindowPtr = KvTypedWndPtr<Window>;
using ControlPtr = KvTypedWndPtr<TestControl>;

/// A popup with a control inside a control, and the pointers that notice their end.
struct Scene {
    Scene() {
        ParkCursor();
        window->Create({}, {300, 200}, true, true);
        handle = window->GetHWND();
        group = &AddControlTo(*window.Get(), {0, 0, 100, 100});
        control = &AddTabStopTo(*group.Get(), {0, 0, 50, 50});
        AddTabStopTo(*group.Get(), {50, 50, 100, 100});
        PumpMessages();
    }

    ~Scene() {
        DestroyWindow(handle);
        delete window.Get();
    }

    void Send(std::initializer_list<UINT> messages, WPARAM wParam = 0) const {
        for (const UINT message : messages)
            SendMessageW(handle, message, wParam, MAKELPARAM(5, 5));
    }

    WindowPtr window = new Window;
    HWND handle = nullptr;
    ControlPtr group;
    ControlPtr control;
};

void LeftClick(Scene& scene) {
    scene.Send({WM_LBUTTONDOWN, WM_LBUTTONUP});
}

void RightClick(Scene& scene) {
    scene.Send({WM_RBUTTONDOWN, WM_RBUTTONUP});
}

void Hover(Scene& scene) {
    scene.Send({WM_MOUSEMOVE});
}

void Paint(Scene& scene) {
    scene.window->Invalidate(true, nullptr, false);
}

void Type(Scene& scene) {
    scene.control->SetFocus();
    scene.Send({WM_KEYDOWN, WM_CHAR}, 'A');
}

void TabTwice(Scene& scene) {
    scene.Send({WM_KEYDOWN, WM_KEYDOWN}, VK_TAB);
}

void Destroy(Scene& scene) {
    scene.window->DestroyWnd();
}

struct Trigger {
    const char* event;
    void (*raise)(Scene&);
};

const Trigger kControlTriggers[] = {
    {"MouseMove", Hover},
    {"MouseEnter", Hover},
    {"MouseLeave", Hover},
    {"LButtonDown", LeftClick},
    {"LButtonUp", LeftClick},
    {"LClick", LeftClick},
    {"RClick", RightClick},
    {"ContextMenu", RightClick},
    {"KeyDown", Type},
    {"Char", Type},
    {"SetFocus", TabTwice},
    {"KillFocus", TabTwice},
    {"UpdateHotState", Paint},
    {"Draw", Paint},
    {"Draw", [](Scene& scene) { scene.control->AnimateRect(100, {}); }},
    {"Timer 1", [](Scene& scene) { scene.control->SetTimer(1, 1); }},
    {"Layout",
     [](Scene& scene) {
         scene.control->SetWndPos({0, 0, 9, 9}, SWP_HIDEWINDOW, {});
     }},
    {"ShowWindow", [](Scene& scene) { scene.control->Hide(); }},
    {"ExitWnd", Destroy},
};

const Trigger kWindowTriggers[] = {
    {"MouseEnter", Hover},
    {"MouseLeave", Hover},
    {"LClick", [](Scene& scene) { scene.group->Hide(), LeftClick(scene); }},
    {"ContextMenu", RightClick},
    {"Draw", Paint},
    {"Layout", [](Scene& scene) { scene.window->SetWndPos(kTestWindowRect, SWP_SHOWWINDOW, {}); }},
    {"ShowWindow", [](Scene& scene) { scene.window->SetWndPos(kTestWindowRect, SWP_HIDEWINDOW, {}); }},
    {"CaptureChanged", [](Scene& scene) { scene.control->SetCapture(), scene.window->RemoveControl(0, true); }},
    {"KillFocus", Destroy},
    {"ExitWnd", Destroy},
    {"ExitWnd", [](Scene& scene) { DestroyWindow(scene.handle); }},
    {"ExitWnd", [](Scene& scene) { scene.window->OnOK(); }},
};

/// Raises each event in a fresh scene and has its handler, in the given window, do the deed.
template <class Target>
void EndFromEachHandler(std::span<const Trigger> triggers, Target Scene::*target, void (*deed)(Scene&)) {
    for (const Trigger& trigger : triggers) {
        SCOPED_TRACE(trigger.event);
        bool done = false;
        Scene scene;
        (scene.*target)->once[trigger.event] = [&] {
            deed(scene);
            done = true;
        };
        trigger.raise(scene);
        ASSERT_TRUE(PumpUntil([&] { return done; }));
        EXPECT_FALSE(scene.control);
        EXPECT_TRUE(HeapsAreSound());
        if (!scene.window.IsWindow()) {
            EXPECT_EQ(KvGetWindowMap().Find(scene.handle, false), nullptr);
            EXPECT_TRUE(KvGetToolsInterface(false)->GetPopupWindowList()->IsEmpty());
        }
        // A window that has lost its object, or its controls, goes on getting messages.
        scene.Send({WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_PAINT});
    }
}

void DeleteWindow(Scene& scene) {
    delete scene.window.Get();
}

}  // namespace

TEST(Deletion, AControlsHandlerMayDeleteTheControl) {
    EndFromEachHandler(kControlTriggers, &Scene::control, [](Scene& scene) { delete scene.control.Get(); });
}

TEST(Deletion, AControlsHandlerMayDestroyTheWindow) {
    EndFromEachHandler(kControlTriggers, &Scene::control, Destroy);
}

TEST(Deletion, AControlsHandlerMayDeleteTheWindow) {
    EndFromEachHandler(kControlTriggers, &Scene::control, DeleteWindow);
}

TEST(Deletion, AWindowsHandlerMayDeleteTheWindow) {
    EndFromEachHandler(kWindowTriggers, &Scene::window, DeleteWindow);
}

TEST(Deletion, AWindowMayEndWhileItIsBeingCreated) {
    for (const char* event : {"InitWnd", "Layout", "ShowWindow"}) {
        SCOPED_TRACE(event);
        auto* deleted = new Window;
        deleted->once[event] = [deleted] { delete deleted; };
        EXPECT_EQ(deleted->DoModal({}, {300, 200}), -1);

        Window destroyed;
        destroyed.once[event] = [&] { destroyed.DestroyWnd(); };
        EXPECT_EQ(destroyed.DoModal({}, {300, 200}), -1);
        EXPECT_EQ(destroyed.GetWndState(), KvWndStateClosed);
        EXPECT_TRUE(KvGetToolsInterface(false)->GetPopupWindowList()->IsEmpty());
    }
}
