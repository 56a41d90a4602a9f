// The base of every worker thread. A derived class overrides Run, and calls Stop in its own destructor, because ours
// runs too late for a worker that uses the derived object.
//
// The main thread starts and stops the thread, and only Stop closes its handle; any thread may set the stop flag.
//
// A worker in SendToMainThread waits for the main thread, and Stop waits for the worker. Stop tries to release it, by
// unregistering and by taking sent window messages, but whether that works is up to the tools module's manager. So
// never stop the thread from HandleMainThreadMessage while its send waits, and let a worker that may be stopped at any
// time use PostToMainThread.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/platform/IKvTools.h"
#include "core/system/KvHandle.h"

class KvThread : public IMainThreadMessageManagerCallback {
public:
    using ExitRoutine = void (*)();

    /// For Stop: the time-out of SetStopTimeout.
    static constexpr int kDefaultTimeout = -1;
    /// The code under which the value of SendToMainThread arrives.
    static constexpr int kSentMessageCode = 1;

    KvThread() = default;
    KvThread(const KvThread&) = delete;
    KvThread& operator=(const KvThread&) = delete;

    bool OnMainThreadMessage(int code, int64_t value) override { return HandleMainThreadMessage(code, value); }
    virtual ~KvThread() { KvThread::Stop(); }

    /// A running thread goes on unless `restart` is set. With `withoutThread` the start fails.
    virtual bool Start(int priority = THREAD_PRIORITY_NORMAL, bool restart = false, bool withoutThread = false);
    /// Waits for the thread, terminates it once a time-out that is not negative has passed, and hands out the result
    /// of Run, once. True for a thread that was never started.
    virtual bool Stop(int timeoutMs = kDefaultTimeout);
    virtual bool SetStopFlag(bool stop);
    /// Queues a delivery and does not wait for it.
    virtual bool PostToMainThread();
    virtual bool SetPriority(int priority);
    virtual bool IsRunning() const { return runningHandle_ != nullptr; }

    /// These answer as the Win32 waits do, and with WAIT_OBJECT_0 when no thread runs. The objects are, in order, the
    /// stop event, the thread and the extra handle, which may be null.
    virtual DWORD WaitForExit();
    virtual DWORD WaitForStopOrHandle(DWORD milliseconds, HANDLE extra);
    virtual DWORD WaitForStopOrHandlePtr(DWORD milliseconds, const HANDLE* extra);

    virtual bool GetResult() const { return result_; }
    virtual HANDLE GetHandle() const { return runningHandle_; }
    virtual uint32_t& GetThreadId(uint32_t& out) const { return out = threadId_; }
    virtual bool IsStopRequested() const { return stopRequested_; }
    virtual HANDLE GetStopEvent() const { return stopEvent_; }
    virtual bool CanTerminate() const { return true; }
    virtual int GetStartCount() const { return startCount_; }

    /// Negative, as it is at first, for no limit.
    virtual void SetStopTimeout(int milliseconds) { stopTimeoutMs_ = milliseconds; }
    /// Whether Stop serves COM calls into its thread while it waits.
    virtual void SetPumpMessagesWhileStopping(bool pump) { pumpWhileStopping_ = pump; }
    virtual void SetStopPollInterval(int milliseconds) { stopPollIntervalMs_ = milliseconds; }
    /// Whether Stop posts one last message to the main thread.
    virtual void SetFlushOnStop(bool flush) { flushOnStop_ = flush; }
    virtual void SetInitializeCOM(bool initialize) { initializeCom_ = initialize; }

    /// What HandleMainThreadMessage answered on the main thread; false when nothing was delivered.
    bool SendToMainThread(int unused, int64_t value);

protected:
    /// The work. An exception counts as false.
    virtual bool Run();
    virtual bool HandleMainThreadMessage(int /*code*/, int64_t /*value*/) { return false; }
    /// False cancels the start.
    virtual bool OnBeforeStart() { return true; }
    virtual bool StartThread(int priority, bool withoutThread);
    virtual void CloseThreadHandle(HANDLE thread) { CloseHandle(thread); }
    virtual ExitRoutine GetThreadExitRoutine() const;

    /// To be set before Start by a class that sends or posts to the main thread.
    void SetUsesMainThreadMessages(bool uses) { usesMainThreadMessages_ = uses; }

private:
    static constexpr int kDefaultPollIntervalMs = 20;

    static unsigned __stdcall ThreadProc(void* context);

    bool RunGuarded() noexcept;
    void ArmStopEvent();
    void WaitUntilEnded(int timeoutMs);
    void PauseWhileStopping();
    void Kill(int timeoutMs, bool cancelIoFirst);
    void ReleaseThreadHandle();
    void Register();
    void Unregister();

    /// The worker clears this as it ends, and does not touch the object afterwards.
    std::atomic<HANDLE> runningHandle_ = nullptr;
    /// The same handle, until Stop closes it.
    HANDLE ownedHandle_ = nullptr;
    std::atomic<uint32_t> threadId_ = 0;
    std::atomic<int> priority_ = THREAD_PRIORITY_NORMAL;
    std::atomic<int> startCount_ = 0;
    std::atomic<bool> result_ = false;
    bool initializeCom_ = false;

    std::atomic<bool> stopRequested_ = false;
    /// Null unless the thread is started. No lock guards it, because a worker that is terminated would keep that lock.
    std::atomic<HANDLE> stopEvent_ = nullptr;
    /// The same handle, for as long as the object lives, so that no other thread is left with a closed one.
    KvHandle ownedStopEvent_;
    int stopTimeoutMs_ = -1;
    int stopPollIntervalMs_ = kDefaultPollIntervalMs;
    bool pumpWhileStopping_ = false;

    bool usesMainThreadMessages_ = false;
    bool flushOnStop_ = true;
    std::atomic<bool> registered_ = false;
    DWORD mainThreadId_ = 0;
    std::atomic<int> waitingSends_ = 0;
};
