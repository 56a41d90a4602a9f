// The options dialog of pavdec.dll. It is modal, so a second thread plays the user.
#include <FLAC/metadata.h>

#include <functional>
#include <future>

#include "Plugins/Input/FLAC/tags/IKvAudioFileInfo.h"
#include "tests/support/BusyWindow.h"
#include "tests/support/Desktop.h"
#include "tests/support/FlacFixture.h"
#include "tests/support/Player.h"
#include "tests/support/RunHost.h"
#include "tests/support/Testing.h"
#include "wnd/controls/KvCheckbox.h"

namespace {

/// In the order in which the dialog makes them.
enum Control { kOk, kCancel, kSeparator, kDecoding, kThroughErrors, kTagging, kRemoveImages, kControlCount };

// Typed keys go to the foreground window, so being visible is not enough. After a timeout this
// returns whatever the last search found, which may be null, so the caller has to check.
HWND AwaitDialogWindow() {
    HWND window = nullptr;
    const bool isReady = WaitUntil([&] {
        window = FindWindowW(L"Kavrel Popup Class", nullptr);
        return IsWindowVisible(window) && GetForegroundWindow() == window;
    });
    EXPECT_TRUE(isReady);
    return window;
}

/// Clicks on the thread that made it, whichever thread asks. When another thread moves the cursor, Wine repeats that
/// move to the window a little later, and so may pull the cursor away in the middle of the next click.
class Mouse {
public:
    // The member initializer has already made the window on the constructing thread, and Windows
    // calls a window procedure on the thread that owns the window. That is how a click asked for
    // elsewhere ends up here. The destructor has to run on the same thread, as DestroyWindow
    // refuses any other.
    Mouse() { SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc)); }
    ~Mouse() { DestroyWindow(window_); }

    // Blocks until the click has been made, so the owning thread must be taking messages. While
    // the dialog is open, its modal loop does that.
    void Click(POINT point) const { SendMessageW(window_, WM_APP, point.x, point.y); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP)
            ::Click({static_cast<LONG>(wParam), static_cast<LONG>(lParam)});
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // A message-only window: it is never shown, takes no focus and cannot be mistaken for the
    // dialog.
    HWND window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
};

/// The open dialog. It may be looked at only up to the input that closes it.
class Dialog {
public:
    // The dialog answers the message with a pointer to its own object. This works only because the
    // dialog lives in the same process as the test.
    Dialog(HWND handle, const Mouse& mouse)
        : handle_(handle),
          mouse_(mouse),
          object_(reinterpret_cast<KvWnd*>(SendMessageW(handle, KVWM_QUERYWNDOBJECT, 0, 0))) {}

    HWND Handle() const { return handle_; }
    // The index is the position in which the dialog made the control, so the Control values must
    // keep that order. Taking an int lets a loop run up to kControlCount.
    KvButtonBase& operator[](int control) const {
        return *static_cast<KvButtonBase*>(static_cast<KvCompositeWnd*>(object_)->GetControl(control).Get());
    }

    bool IsChecked(Control box) const {
        return static_cast<KvCheckbox&>((*this)[box]).GetCheckState() == KvCheckState::Checked;
    }

    // Aims near the left edge, at half height, which hits a check box by its box even when its row
    // is much wider than its text.
    void Click(Control control) const {
        const RECT rect = (*this)[control].GetWindowRect();
        mouse_.Click({rect.left + 8, KvCenter(rect).y});
    }

    void ClickCloseButton() const {
        const RECT frame = object_->GetWindowRect();
        const POINT point = {frame.right - 12, frame.top + 12};
        // Confirms that the guessed point is on the close button, so that a changed frame fails
        // here and not as a dialog that never closes.
        EXPECT_EQ(SendMessageW(handle_, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)), HTCLOSE);
        mouse_.Click(point);
    }

    // Input is handled on the other thread some time after it was sent, so the state is waited
    // for. Both boxes are compared in the same look, which also catches a click that changed the
    // wrong one.
    void ExpectChecked(bool throughErrors, bool removeImages) const {
        EXPECT_TRUE(WaitUntil(
            [&] { return IsChecked(kThroughErrors) == throughErrors && IsChecked(kRemoveImages) == removeImages; }));
    }

    /// By its look, so the cursor has to be elsewhere.
    void ExpectFocusOn(Control control) const {
        EXPECT_TRUE(WaitUntil([&] { return (*this)[control].GetVisualState() == KvVisualState::Over; })) << control;
    }

    // Waits for the focus to arrive, so that the next key cannot reach the control that had it
    // before.
    void Tab(Control expected, WORD modifier = 0) const {
        TypeKey(VK_TAB, modifier);
        ExpectFocusOn(expected);
    }

private:
    HWND handle_;
    const Mouse& mouse_;
    KvWnd* object_;
};

/// The user has to close the dialog.
void ShowOptions(Player& player, const std::function<void(const Dialog&)>& user) {
    // Focus is judged by a look that hovering also gives, so the cursor must be out of the way
    // before the dialog opens.
    ParkCursor();
    // Made on the thread that will run the dialog, and declared before the future so that it
    // outlives the thread that clicks with it.
    const Mouse mouse;
    // Has to start before the command below, which does not return until the dialog is closed.
    const auto working = std::async(std::launch::async, [&] {
        const HWND window = AwaitDialogWindow();
        if (!window)
            return;
        const Dialog dialog(window, mouse);
        // Every user function can count on starting with the focus on OK.
        dialog.ExpectFocusOn(kOk);
        user(dialog);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(window); }));
        // If the user function failed to close the dialog, this does, so that the test fails
        // instead of hanging. A dialog already gone is not there to receive it.
        PostMessageW(window, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(player.input->Command(KvAudioCommand::ShowOptions), kKvAudioOk);
    // Should the dialog have closed early, a click must not be left waiting for this thread.
    for (MSG message; working.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready;)
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

/// "Decode Through Errors" and "Remove Image Block", with a dash for one that is not stored.
KvString StoredSettings() {
    KvString values;
    for (const wchar_t* name : {L"Decode Through Errors", L"Remove Image Block"}) {
        // The values are joined without a separator: "01" is decoding through errors off and image
        // removal on, and "--" means that nothing was ever written.
        wchar_t value[16];
        GetPrivateProfileStringW(L"Plugins\\Input\\FLAC", name, L"-", value, std::size(value),
                                 SandboxPath(L"Application Data\\Kavrel\\Settings.ini"));
        values += value;
    }
    return values;
}

// Flips one bit inside the third frame. An input that decodes through errors fills the damage with
// silence and so keeps the full length, while a strict one stops there and returns less. Comparing
// the sizes is therefore enough.
bool DecodesThroughErrors(Player& player) {
    FlacFixture flac = MakeFlac({.samples = 30'000});
    flac.file[flac.frameOffsets[2] + 100] ^= 0x10;
    EXPECT_TRUE(player.Open(flac.file));
    return player.Read().size() == flac.pcm.size();
}

bool RemovingTagsRemovesPictures(const host::Plugin& plugin) {
    // The object stays ours: it is needed only until the file has been encoded, and is then
    // deleted.
    FLAC__StreamMetadata* picture = FLAC__metadata_object_new(FLAC__METADATA_TYPE_PICTURE);
    picture->data.picture.width = picture->data.picture.height = 1;
    const KvString path = WriteFlac(MakeFlac({.metadata = {picture}}).file);
    FLAC__metadata_object_delete(picture);

    RecordingFactory factory;
    const auto info = plugin.CreateFileInfo(factory);
    EXPECT_TRUE(info->Open(path) && info->TagControl(TAG_CONTROL_REMOVE_ALL) == 0 && info->Close());
    // A new picture object has this type, so the search below asks for the very picture that was
    // written. The null and ~0u arguments put no limit on the other properties.
    constexpr auto kType = FLAC__STREAM_METADATA_PICTURE_TYPE_OTHER;
    // When a picture is found, libFLAC allocates a new object for it, which the caller has to
    // delete. The earlier object is gone by now, so the pointer can be used again.
    if (!FLAC__metadata_get_picture("test.flac", &picture, kType, nullptr, nullptr, ~0u, ~0u, ~0u, ~0u))
        return true;
    FLAC__metadata_object_delete(picture);
    return false;
}

// Joins the title and the text of each control with bars, in control order. The separator has no
// text, which shows as two bars in a row. Each control must lie inside the client area and overlap
// none of the earlier ones, which covers each pair once.
void ExpectTextsThatFit(const Dialog& dialog, const KvString& expected) {
    wchar_t title[64];
    GetWindowTextW(dialog.Handle(), title, std::size(title));
    KvString texts = title;
    RECT client;
    GetClientRect(dialog.Handle(), &client);
    for (int i = 0; i < kControlCount; ++i) {
        texts += KvString(L"|") + dialog[i].GetText();
        const RECT rect = dialog[i].GetRectInParent();
        // Asks how much room the text needs at the width the control really has, so a text that
        // wraps must also have been given the height for its extra lines.
        const SIZE wanted = dialog[i].GetLayoutSize({.width = KvWidth(rect)});
        EXPECT_TRUE(KvContains(client, rect) && wanted.cx <= KvWidth(rect) && wanted.cy <= KvHeight(rect)) << i;
        for (int other = 0; other < i; ++other)
            EXPECT_TRUE(KvIsEmpty(KvIntersect(rect, dialog[other].GetRectInParent()))) << i << " and " << other;
    }
    EXPECT_EQ(texts, expected);
}

}  // namespace

TEST(OptionsDialog, ShowsItsTextsWholeAtAnyScaleAndInAnyLanguage) {
    Player player;
    ShowOptions(player, [](const Dialog& dialog) {
        ExpectTextsThatFit(
            dialog, L"FLAC Options|OK|Cancel||Decoding|Decode through errors|Tagging|Remove all images with tags");
        EXPECT_EQ(KvWidth(dialog[kDecoding].GetRectInParent()), 400);
        TypeKey(VK_ESCAPE);
    });

    // The same player shows both dialogs, so scale and translations have to be read when the
    // dialog opens, not when the plug-in loads.
    WriteSetting(L"Display", L"Scale Percent", L"150");
    const KvString longText =
        L"Ein Text, der so lang ist, dass er gewiß nicht in eine einzige Zeile des Fensters passt";
    const KvString button = L"Abbrechen und verwerfen";
    WriteSetting(L"Translations", L"FLAC Options", L"Einstellungen");
    WriteSetting(L"Translations", L"Cancel", button);
    // The English text is the key of its translation. OK gets none and has to stay as it is.
    for (const wchar_t* text : {L"Decoding", L"Decode through errors", L"Tagging", L"Remove all images with tags"})
        WriteSetting(L"Translations", text, longText);
    ShowOptions(player, [&](const Dialog& dialog) {
        const KvString row = KvString(L"|") + longText;
        ExpectTextsThatFit(dialog, KvString(L"Einstellungen|OK|") + button + L"|" + row + row + row + row);
        // At 150 percent the width of 400 becomes 600, and the check box is 24 narrower than that.
        EXPECT_EQ(KvWidth(dialog[kThroughErrors].GetRectInParent()), 600 - 24);
        TypeKey(VK_ESCAPE);
    });
}

TEST(OptionsDialog, WithTheMouseOkChangesDecodingAndTagRemoval) {
    // The two inputs tell apart who learns of a change: the one that showed the dialog follows it,
    // and the one that merely existed before keeps its old setting. An input made afterwards
    // starts with the new one.
    Player player, earlier;
    EXPECT_FALSE(RemovingTagsRemovesPictures(player.plugin));
    ShowOptions(player, [](const Dialog& dialog) {
        dialog.ExpectChecked(true, false);
        dialog.Click(kThroughErrors);
        dialog.ExpectChecked(false, false);
        dialog.Click(kRemoveImages);
        dialog.ExpectChecked(false, true);
        dialog.Click(kOk);
    });

    EXPECT_EQ(StoredSettings(), L"01");
    Player later;
    EXPECT_TRUE(DecodesThroughErrors(earlier));
    EXPECT_FALSE(DecodesThroughErrors(player));
    EXPECT_FALSE(DecodesThroughErrors(later));
    EXPECT_TRUE(RemovingTagsRemovesPictures(player.plugin));
}

TEST(OptionsDialog, WorksWithTheKeyboardAlone) {
    // A number other than 0 or 1 counts as checked, and pressing OK stores it as a plain 1.
    WriteSetting(L"Plugins\\Input\\FLAC", L"Decode Through Errors", L"7");
    Player player;
    ShowOptions(player, [](const Dialog& dialog) {
        // Tab visits only what can be operated, passing over the separator and the headings, and
        // goes from the last check box back to OK.
        for (const Control next : {kCancel, kThroughErrors, kRemoveImages})
            dialog.Tab(next);
        TypeKey(VK_SPACE);
        dialog.ExpectChecked(true, true);
        dialog.Tab(kOk);
        TypeKey(VK_RETURN);
    });
    EXPECT_EQ(StoredSettings(), L"11");

    ShowOptions(player, [](const Dialog& dialog) {
        dialog.ExpectChecked(true, true);
        // Backwards from OK the focus wraps round to the last check box.
        dialog.Tab(kRemoveImages, VK_SHIFT);
        dialog.Tab(kThroughErrors, VK_SHIFT);
        TypeKey(VK_RETURN);  // A check box takes Enter for itself.
        dialog.ExpectChecked(false, true);
        dialog.Tab(kCancel, VK_SHIFT);
        dialog.Tab(kOk, VK_SHIFT);
        TypeKey(VK_SPACE);
    });
    EXPECT_EQ(StoredSettings(), L"01");
}

TEST(OptionsDialog, EveryWayOfCancellingKeepsTheSettings) {
    // The key is captured by value because the returned function runs long after this one has
    // ended.
    const auto cancelWithKey = [](WORD key) {
        return [key](const Dialog& dialog) {
            // The click on the check box has moved the focus there, so one step back leads to
            // Cancel.
            dialog.Tab(kCancel, VK_SHIFT);
            TypeKey(key);
        };
    };
    const std::function<void(const Dialog&)> ways[] = {
        [](const Dialog& dialog) { dialog.Click(kCancel); },
        [](const Dialog& dialog) { dialog.ClickCloseButton(); },
        [](const Dialog&) { TypeKey(VK_ESCAPE); },
        cancelWithKey(VK_RETURN),
        cancelWithKey(VK_SPACE),
    };
    Player player;
    // All rounds share one player, so the state expected at the start of each also shows that the
    // cancelled change before it was not kept in memory.
    for (const auto& cancel : ways) {
        ShowOptions(player, [&](const Dialog& dialog) {
            dialog.ExpectChecked(true, false);
            dialog.Click(kThroughErrors);
            dialog.ExpectChecked(false, false);
            cancel(dialog);
        });
        // Cancelling writes nothing at all, not even the defaults.
        EXPECT_EQ(StoredSettings(), L"--");
    }
    EXPECT_TRUE(DecodesThroughErrors(player));
}

TEST(OptionsDialog, ReturnsWhileThePlayersOwnWindowsKeepTheThreadBusy) {
    Player player;
    for (const auto way : {BusyWindow::Way::Timer, BusyWindow::Way::Painting, BusyWindow::Way::Posting}) {
        // Only the posting window also asks the program to quit. The dialog must neither swallow
        // that request nor let it stop the dialog from returning.
        const bool quits = way == BusyWindow::Way::Posting;
        BusyWindow busy(way, quits);
        ShowOptions(player, [&](const Dialog& dialog) {
            // Set going only once the dialog is up, so that the window is busy while the dialog
            // tries to close.
            busy.CountAfter(dialog.Handle());
            dialog.Click(kOk);
        });
        EXPECT_FALSE(busy.HasGivenUp()) << static_cast<int>(way);
        // The filter picks WM_QUIT alone and removes it. After the other two ways there must be
        // none.
        MSG quit{};
        EXPECT_EQ(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && quit.wParam == BusyWindow::kExitCode,
                  quits);
    }
    EXPECT_EQ(StoredSettings(), L"10");
}

TEST(OptionsDialog, LoadsTheImageModuleOnlyToShowAndLeavesNoModuleBehind) {
    // The test program may hold the tools module itself, which would make the last check fail
    // whatever the plug-in does.
    CKvSharedToolsHelper::Get().UnloadAll(true);
    for (int round = 0; round < 3; ++round) {
        {
            // The inner scope ends the player, and with it the hold on the plug-in, before the
            // modules are looked for.
            Player player;
            EXPECT_EQ(GetModuleHandleW(L"KvImage.dll"), nullptr);
            ShowOptions(player, [](const Dialog& dialog) { dialog.Click(kOk); });
        }
        for (const wchar_t* module : {L"pavdec.dll", L"KvImage.dll", L"KvTools.dll"})
            EXPECT_EQ(GetModuleHandleW(module), nullptr) << KvString(module);
    }
}

TEST(OptionsDialog, CanStillBeClosedWithoutTheImageModule) {
    // The dialog must still open, show its focus and report success without this module.
    DeleteFileW(SandboxPath(L"KvImage.dll"));
    Player player;
    ShowOptions(player, [](const Dialog&) { TypeKey(VK_ESCAPE); });
}

TEST(OptionsDialog, TheHostShowsIt) {
    // The host waits for its dialog, so it runs beside the test. Here the window is found by its
    // title and told directly to accept, without mouse or keyboard.
    auto run = std::async(std::launch::async, [] { return RunHost({L"options"}); });
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(window = FindWindowW(nullptr, L"FLAC Options")); }));
    PostMessageW(window, KVWM_POPUPOK, 0, 0);
    // Waits for the host to end, so the settings are read only after it is done with them.
    EXPECT_EQ(run.get().status, 0);
    EXPECT_EQ(StoredSettings(), L"10");
}
