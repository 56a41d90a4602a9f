#include "core/system/KvThread.h"

#include <process.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/system/KvComInit.h"
#include "core/system/KvLog.h"
#include "core/system/KvOleMessages.h"
#include "core/system/KvOptionalFunctions.h"

namespace {

constexpr wchar_t kStopLogSource[] = L"KvThread::Stop";
constexpr DWORD kIdleStepMs = 100;
constexpr DWORD kCancelledIoGraceMs = 100;
constexpr DWORD kExitGraceMs = 1000;
constexpr int64_t kHandleCheckAfterMs = 1000;
constexpr DWORD kTerminatedExitCode = 1;

IKvMainThreadMessageManager* GetManager(bool create) {
    return KvGetService(&IKvTools::GetMainThreadMessageManager, create);
}

bool CancelBlockingIo(HANDLE thread) {
    const KvKernel32Functions kernel32;
    return kernel32.CancelSynchronousIo && kernel32.CancelSynchronousIo(thread);
}

}  // namespace

bool KvThread::Start(int priority, bool restart, bool withoutThread) {
    priority_ = priority;
    if (IsRunning() && !restart)
        return true;

    Stop();
    SetStopFlag(false);
    if (!OnBeforeStart())
        return false;

    Register();
    ArmStopEvent();
    if (!StartThread(priority, withoutThread)) {
        Unregister();
        return false;
    }
    ++startCount_;
    return true;
}

bool KvThread::StartThread(int priority, bool withoutThread) {
    unsigned id = 0;
    const uintptr_t thread = withoutThread ? 0 : _beginthreadex(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &id);
    ownedHandle_ = reinterpret_cast<HANDLE>(thread);
    runningHandle_ = ownedHandle_;
    if (!ownedHandle_) {
        const int error = errno;
        KvLog(L"KvThread::StartThread", L"Error starting thread, errno=%d", error);
        return false;
    }
    threadId_ = id;
    if (priority != THREAD_PRIORITY_NORMAL)
        SetThreadPriority(ownedHandle_, priority);
    ResumeThread(ownedHandle_);
    return true;
}

unsigned KvThread::ThreadProc(void* context) {
    auto* const thread = static_cast<KvThread*>(context);
    const ExitRoutine exitRoutine = thread->GetThreadExitRoutine();
    thread->result_ = thread->RunGuarded();
    thread->runningHandle_ = nullptr;
    exitRoutine();
    return 0;
}

bool KvThread::RunGuarded() noexcept {
    const KvComInit com(initializeCom_ ? KvComInit::Kind::Com : KvComInit::Kind::None);
    try {
        return Run();
    } catch (...) {
        return false;
    }
}

bool KvThread::Run() {
    while (!IsStopRequested())
        Sleep(kIdleStepMs);
    return true;
}

KvThread::ExitRoutine KvThread::GetThreadExitRoutine() const {
    return [] { _endthreadex(0); };
}

bool KvThread::Stop(int timeoutMs) {
    if (startCount_ < 1)
        return true;
    if (!IsStopRequested() || !GetStopEvent())
        SetStopFlag(true);

    WaitUntilEnded(timeoutMs == kDefaultTimeout ? stopTimeoutMs_ : timeoutMs);
    ReleaseThreadHandle();
    if (registered_ && flushOnStop_)
        PostToMainThread();
    Unregister();
    stopEvent_ = nullptr;
    threadId_ = 0;
    return result_.exchange(false);
}

void KvThread::WaitUntilEnded(int timeoutMs) {
    const DWORD start = GetTickCount();
    bool ioCancelTried = false;
    while (runningHandle_) {
        const int64_t elapsedMs = GetTickCount() - start;
        if (timeoutMs >= 0 && elapsedMs > timeoutMs && CanTerminate()) {
            Kill(timeoutMs, !std::exchange(ioCancelTried, true));
        } else if (elapsedMs <= kHandleCheckAfterMs ||
                   GetThreadPriority(ownedHandle_) != THREAD_PRIORITY_ERROR_RETURN) {
            PauseWhileStopping();
        } else {
            KvLog(kStopLogSource, L"GetThreadPriority returned error, errno=%d", GetLastError());
            ownedHandle_ = nullptr;  // Somebody else has closed it.
            runningHandle_ = nullptr;
        }
    }
}

void KvThread::PauseWhileStopping() {
    if (waitingSends_ > 0 && GetCurrentThreadId() == mainThreadId_) {
        // The worker waits for us. Its message is dropped, as nothing is delivered to an unregistered thread.
        Unregister();
        MSG unused;
        PeekMessageW(&unused, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    if (pumpWhileStopping_)
        KvPumpOleMainThreadMessages();

    const DWORD intervalMs = std::max(stopPollIntervalMs_, 0);
    const DWORD outcome = WaitForSingleObject(ownedHandle_, intervalMs);
    if (outcome == WAIT_OBJECT_0)
        runningHandle_ = nullptr;  // A thread that the end of the process has killed cannot say so itself.
    else if (outcome == WAIT_FAILED)
        Sleep(intervalMs);
}

void KvThread::Kill(int timeoutMs, bool cancelIoFirst) {
    KvLog(kStopLogSource, L"Hard killing thread (handle=%x), it exceeded timeout=%d MS", ownedHandle_, timeoutMs);
    if (cancelIoFirst && CancelBlockingIo(ownedHandle_)) {
        Sleep(kCancelledIoGraceMs);
        return;
    }
    TerminateThread(ownedHandle_, kTerminatedExitCode);
    runningHandle_ = nullptr;
}

void KvThread::ReleaseThreadHandle() {
    if (!ownedHandle_)
        return;
    // The thread may still be in this module's code. The wait has a limit, as no thread can exit under the loader lock.
    WaitForSingleObject(ownedHandle_, kExitGraceMs);
    CloseThreadHandle(std::exchange(ownedHandle_, nullptr));
}

bool KvThread::SetStopFlag(bool stop) {
    stopRequested_ = stop;
    HANDLE event = stopEvent_;
    if (event && stop)
        SetEvent(event);
    else if (event)
        ResetEvent(event);
    return true;
}

void KvThread::ArmStopEvent() {
    if (!ownedStopEvent_)
        ownedStopEvent_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ResetEvent(ownedStopEvent_.Get());
    stopEvent_ = ownedStopEvent_.Get();
    if (stopRequested_)
        SetEvent(ownedStopEvent_.Get());
}

bool KvThread::SetPriority(int priority) {
    HANDLE thread = runningHandle_;
    return thread && SetThreadPriority(thread, priority);
}

DWORD KvThread::WaitForExit() {
    HANDLE thread = runningHandle_;
    return thread ? WaitForSingleObject(thread, INFINITE) : WAIT_OBJECT_0;
}

DWORD KvThread::WaitForStopOrHandle(DWORD milliseconds, HANDLE extra) {
    HANDLE thread = runningHandle_;
    if (!thread)
        return WAIT_OBJECT_0;
    const HANDLE objects[] = {GetStopEvent(), thread, extra};
    return WaitForMultipleObjects(extra ? 3 : 2, objects, FALSE, milliseconds);
}

DWORD KvThread::WaitForStopOrHandlePtr(DWORD milliseconds, const HANDLE* extra) {
    return WaitForStopOrHandle(milliseconds, extra ? *extra : nullptr);
}

void KvThread::Register() {
    if (!usesMainThreadMessages_ || registered_)
        return;
    IKvMainThreadMessageManager* manager = GetManager(true);
    mainThreadId_ = GetCurrentThreadId();
    registered_ = manager && manager->RegisterThread(this);
}

void KvThread::Unregister() {
    if (IKvMainThreadMessageManager* manager = registered_.exchange(false) ? GetManager(false) : nullptr)
        manager->UnregisterThread(this);
}

bool KvThread::PostToMainThread() {
    IKvMainThreadMessageManager* manager = registered_ ? GetManager(false) : nullptr;
    return manager && manager->PostToMainThread(this);
}

bool KvThread::SendToMainThread(int, int64_t value) {
    IKvMainThreadMessageManager* manager = registered_ ? GetManager(false) : nullptr;
    if (!manager)
        return false;
    ++waitingSends_;
    const bool answer = manager->SendToMainThread(this, kSentMessageCode, value);
    --waitingSends_;
    return answer;
}
