// Message boxes and wait windows, made of the system's own window classes.
#include <algorithm>

#include "core/platform/KvMessageRequest.h"
#include "core/system/KvCriticalSection.h"
#include "core/system/KvThread.h"
#include "core/text/KvFormat.h"
#include "standins/tools/Services.h"

namespace tools {
namespace {

/// In dialog units.
constexpr short kWaitWidth = 240;
// Together with the width this is the client size in dialog units, and both places below must lie
// inside it: the button ends at 232 of 240 across and at 56 of 64 down.
constexpr short kWaitHeight = 64;
constexpr RECT kTextPlace = {8, 8, 232, 38};
constexpr RECT kCancelPlace = {182, 42, 232, 56};

constexpr int kTextId = 100;

/// A window on a thread of its own, so that it can be cancelled while its owner is blocked.
class WaitWindow final : public IKvWaitMessage, private KvThread {
public:
    WaitWindow(const wchar_t* text, int delayMs, IKvWaitMessageCallback* callback)
        : delayMs_(std::max(delayMs, 0)), callback_(callback), text_(text) {
        // Started in the body, when all members are constructed, because the new thread runs Run()
        // and reads them.
        Start();
    }

    // Stopping belongs here, since the members that Run() uses are destroyed right after this
    // body.
    ~WaitWindow() override { Stop(); }

    // Can be called before the window exists: the text is then just stored, and
    // CreateDialogWindow() picks up the latest one.
    void Update(const wchar_t* text, const wchar_t* secondLine, int percent) override {
        const KvCriticalSectionLock lock(textLock_);
        text_ = KvFormat(L"%s\n%s\n%d%%", text, secondLine, percent);
        // The event resets itself when a wait ends, so several quick updates may merge into one
        // repaint that shows the newest text.
        SetEvent(textChanged_.Get());
    }

private:
    bool Run() override {
        // A stop during the delay ends the thread before a window is made. With a delay of 500 ms,
        // work that finishes after 200 ms shows nothing.
        if (WaitForStopOrHandle(delayMs_, nullptr) != WAIT_TIMEOUT)
            return true;
        HWND dialog = CreateDialogWindow();
        if (!dialog)
            return false;
        ServeUntilStopped(dialog);
        // Windows lets only the creating thread destroy a window, so this happens here and not in
        // the destructor.
        return DestroyWindow(dialog);
    }

    HWND CreateDialogWindow() {
        // A template with no controls, followed by three zero words for no menu, the default class
        // and an empty title. Windows expects it aligned to a DWORD.
        struct alignas(DWORD) {
            DLGTEMPLATE header;
            WORD menuClassAndTitle[3];
        } const empty = {{WS_POPUP | WS_CAPTION | DS_CENTER, 0, 0, 0, 0, kWaitWidth, kWaitHeight}, {}};
        HWND dialog = CreateDialogIndirectW(nullptr, &empty.header, nullptr, DialogProc);
        if (!dialog)
            return nullptr;
        // Set after creation, so DialogProc finds null for the messages that arrive while the
        // dialog is being created.
        SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(callback_));
        SetWindowTextW(dialog, L"Please wait");
        AddControl(dialog, L"STATIC", GetText(), SS_NOPREFIX, kTextPlace, kTextId);
        // Without a callback nobody could be told of a cancel, so the button is disabled.
        AddControl(dialog, L"BUTTON", L"Cancel", callback_ ? WS_TABSTOP : WS_DISABLED, kCancelPlace, IDCANCEL);
        // The template lacks WS_VISIBLE, so the window appears here with its controls in place,
        // and without taking the activation from the user's window.
        ShowWindow(dialog, SW_SHOWNOACTIVATE);
        return dialog;
    }

    static void AddControl(HWND dialog, const wchar_t* className, const wchar_t* text, DWORD style, RECT place,
                           INT_PTR id) {
        // Converts dialog units to pixels by the dialog's font. The rectangle is a copy, so the
        // constants stay as they are.
        MapDialogRect(dialog, &place);
        CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                        place.right - place.left, place.bottom - place.top, dialog, reinterpret_cast<HMENU>(id),
                        nullptr, nullptr);
    }

    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
        auto* const callback = reinterpret_cast<IKvWaitMessageCallback*>(GetWindowLongPtrW(dialog, DWLP_USER));
        if (message != WM_COMMAND || LOWORD(wParam) != IDCANCEL || !callback)
            return FALSE;
        // Runs on the window's own thread, not on that of the creator. The window stays open until
        // the object is stopped.
        callback->OnCancel();
        return TRUE;
    }

    void ServeUntilStopped(HWND dialog) {
        const HANDLE events[] = {textChanged_.Get(), GetStopEvent()};
        while (!IsStopRequested()) {
            // The queue is emptied before each wait, because the wait wakes for new input and not
            // for messages that an earlier call has already seen.
            for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
                if (!IsDialogMessageW(dialog, &message))
                    DispatchMessageW(&message);
            }
            // Index 0 is the text event. The stop event and window messages give other results and
            // simply lead to another round, where the loop condition and the queue are checked.
            if (MsgWaitForMultipleObjects(std::size(events), events, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0)
                SetDlgItemTextW(dialog, kTextId, GetText());
        }
    }

    KvString GetText() {
        const KvCriticalSectionLock lock(textLock_);
        return text_;
    }

    DWORD delayMs_;
    IKvWaitMessageCallback* callback_;
    KvCriticalSection textLock_;
    KvString text_;
    KvHandle textChanged_{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
};

class SystemMessages final : public IKvMessageService {
public:
    void PrepareMessage(KvMessageRequest*, void*, bool, bool) override {}

    void ShowMessage(KvMessageRequest* request, bool) override {
        KvString text = request->text.GetText();
        // The detail goes below the text after a blank line, and an empty one adds nothing.
        if (*request->detail.GetText())
            text += KvFormat(L"\n\n%s", request->detail.GetText());
        MessageBoxW(GetActiveWindow(), text, request->caption.GetText(), MB_OK);
    }

    IKvWaitMessage* CreateWaitMessage(const wchar_t* text, int delayMs, int, bool, int, int,
                                      IKvWaitMessageCallback* callback, int, int) override {
        return new WaitWindow(text, delayMs, callback);
    }
};

}  // namespace

IKvMessageService& MessageService() {
    static SystemMessages service;
    return service;
}

}  // namespace tools
