// Carries messages to the thread on which a thread object was registered. Each registration has a message-only window
// of a system class, so any message loop delivers, and nothing is left of it once it is unregistered.
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "core/system/KvCriticalSection.h"
#include "core/system/KvHandle.h"
#include "standins/tools/Services.h"

namespace tools {
namespace {

using Receiver = IMainThreadMessageManagerCallback;

constexpr UINT kDeliverMessage = WM_APP;

struct Message {
    int code = 0;
    int64_t value = 0;
    bool answer = false;
    KvHandle handled{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

struct Mailbox {
    HWND window = nullptr;
    LONG_PTR systemProc = 0;
    std::deque<std::shared_ptr<Message>> messages;
    KvHandle closed{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

class Manager final : public IKvMainThreadMessageManager {
public:
    static Manager& Get() {
        static Manager manager;
        return manager;
    }

    ~Manager() {
        while (!mailboxes_.empty())
            UnregisterThread(mailboxes_.begin()->first);
    }

    bool RegisterThread(Receiver* receiver) override {
        const KvCriticalSectionLock lock(lock_);
        if (mailboxes_.contains(receiver))
            return true;
        const auto mailbox = std::make_shared<Mailbox>();
        mailbox->window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        if (!mailbox->window)
            return false;
        mailbox->systemProc = SetWindowLongPtrW(mailbox->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
        mailboxes_[receiver] = mailbox;
        return true;
    }

    void UnregisterThread(Receiver* receiver) override {
        const KvCriticalSectionLock lock(lock_);
        const auto entry = mailboxes_.extract(receiver);
        if (!entry)
            return;
        const Mailbox& mailbox = *entry.mapped();
        SetEvent(mailbox.closed.Get());
        SetWindowLongPtrW(mailbox.window, GWLP_WNDPROC, mailbox.systemProc);
        if (!DestroyWindow(mailbox.window))
            PostMessageW(mailbox.window, WM_CLOSE, 0, 0);  // It belongs to another thread.
    }

    bool SendToMainThread(Receiver* receiver, int code, int64_t value) override {
        const auto mailbox = FindMailbox(receiver);
        if (!mailbox)
            return false;
        if (GetWindowThreadProcessId(mailbox->window, nullptr) == GetCurrentThreadId())
            return receiver->OnMainThreadMessage(code, value);

        const auto message = std::make_shared<Message>(Message{code, value});
        const HANDLE events[] = {message->handled.Get(), mailbox->closed.Get()};
        return Enqueue(receiver, message) &&
               WaitForMultipleObjects(std::size(events), events, FALSE, INFINITE) == WAIT_OBJECT_0 && message->answer;
    }

    bool PostToMainThread(Receiver* receiver) override { return Enqueue(receiver, std::make_shared<Message>()); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT number, WPARAM wParam, LPARAM lParam) {
        if (number != kDeliverMessage)
            return DefWindowProcW(window, number, wParam, lParam);
        auto* const receiver = reinterpret_cast<Receiver*>(lParam);
        if (const auto message = Get().Dequeue(receiver)) {
            message->answer = receiver->OnMainThreadMessage(message->code, message->value);
            SetEvent(message->handled.Get());
        }
        return 0;
    }

    std::shared_ptr<Mailbox> FindMailbox(Receiver* receiver) {
        const KvCriticalSectionLock lock(lock_);
        const auto found = mailboxes_.find(receiver);
        return found == mailboxes_.end() ? nullptr : found->second;
    }

    bool Enqueue(Receiver* receiver, std::shared_ptr<Message> message) {
        const KvCriticalSectionLock lock(lock_);
        const auto mailbox = FindMailbox(receiver);
        if (!mailbox || !PostMessageW(mailbox->window, kDeliverMessage, 0, reinterpret_cast<LPARAM>(receiver)))
            return false;
        mailbox->messages.push_back(std::move(message));
        return true;
    }

    std::shared_ptr<Message> Dequeue(Receiver* receiver) {
        const KvCriticalSectionLock lock(lock_);
        const auto mailbox = FindMailbox(receiver);
        if (!mailbox || mailbox->messages.empty())
            return nullptr;
        auto message = std::move(mailbox->messages.front());
        mailbox->messages.pop_front();
        return message;
    }

    KvCriticalSection lock_;
    std::map<Receiver*, std::shared_ptr<Mailbox>> mailboxes_;
};

}  // namespace

IKvMainThreadMessageManager& MainThreadMessageManager() {
    return Manager::Get();
}

}  // namespace tools
