/*
 * Exercises the life of a KvThread: start, restart, stop, time-out, termination, and messages to
 * the main thread. Worker runs a function given by the test on the new thread, while its hooks let
 * the test refuse a start, forbid termination or count closed handles. The test thread plays the
 * main thread, so messages arrive only while it dispatches them. Several tests kill threads on
 * purpose and check that later calls neither hang nor close a handle twice.
 */
#include "core/system/KvThread.h"

#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "core/module/KvSharedTools.h"
#include "tests/support/PlainMessageManager.h"
#include "tests/support/Testing.h"

namespace {

// A KvThread whose work, message handler and permissions come from the test. Set the hooks before
// Start, since the thread runs beside the test from then on.
class Worker final : public KvThread {
public:
    using Work = std::function<bool(Worker&)>;

    // The default work calls the base class by its qualified name. A plain Run() would come back
    // to the override and call the work again without end.
    explicit Worker(Work work = [](Worker& self) { return self.KvThread::Run(); }) : work_(std::move(work)) {
        SetUsesMainThreadMessages(true);
    }
    // Stopping has to happen here and not in the base destructor: by then the work function is
    // destroyed and the overrides no longer apply.
    ~Worker() override { Stop(); }

    std::function<bool(int, int64_t)> onMessage = [](int, int64_t) { return false; };
    bool mayStart = true;
    bool mayTerminate = true;
    int closedHandles = 0;

private:
    bool Run() override { return work_(*this); }
    bool OnBeforeStart() override { return mayStart; }
    bool CanTerminate() const override { return mayTerminate; }

    bool HandleMainThreadMessage(int code, int64_t value) override {
        const auto handler = onMessage;  // It may delete this object.
        return handler(code, value);
    }

    // CloseHandle returns 1 or 0, so only closes that succeed are counted.
    void CloseThreadHandle(HANDLE thread) override { closedHandles += CloseHandle(thread); }

    Work work_;
};

void DispatchMessages() {
    // PeekMessageW also runs messages sent from other threads, even when the queue has nothing to
    // return.
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
        DispatchMessageW(&message);
}

bool DispatchUntil(const std::function<bool()>& condition) {
    return WaitUntil([&] {
        DispatchMessages();
        return condition();
    });
}

bool IsDeliveryQueued() {
    // The high word tells what is in the queue now; the low word would tell what was added since
    // the last look.
    return HIWORD(GetQueueStatus(QS_SENDMESSAGE | QS_POSTMESSAGE)) != 0;
}

// Gives the test its own handle to a thread, which stays valid after the worker has closed its
// own.
KvHandle Duplicate(HANDLE handle) {
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
    return KvHandle(copy);
}

}  // namespace

TEST(Thread, StartsRestartsAndHandsItsResultOutOnce) {
    Worker worker;
    // Stopping a worker that was never started succeeds and must not leave the stop flag set for
    // the first start.
    EXPECT_TRUE(worker.Stop());
    EXPECT_FALSE(worker.IsStopRequested());

    ASSERT_TRUE(worker.Start(THREAD_PRIORITY_LOWEST));
    EXPECT_EQ(GetThreadPriority(worker.GetHandle()), THREAD_PRIORITY_LOWEST);
    EXPECT_TRUE(worker.SetPriority(THREAD_PRIORITY_BELOW_NORMAL));
    // Starting a running worker succeeds but changes nothing: the priority stays, and the start
    // count remains 1.
    EXPECT_TRUE(worker.Start());
    EXPECT_EQ(GetThreadPriority(worker.GetHandle()), THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_EQ(worker.GetStartCount(), 1);

    const KvHandle first = Duplicate(worker.GetHandle());
    // The true asks for a restart. The first thread has to end, and the stop flag that ended it is
    // cleared for the second.
    ASSERT_TRUE(worker.Start(THREAD_PRIORITY_NORMAL, true));
    EXPECT_EQ(WaitForSingleObject(first.Get(), kDeadlineMs), WAIT_OBJECT_0);
    EXPECT_EQ(worker.GetStartCount(), 2);
    EXPECT_FALSE(worker.IsStopRequested());
    uint32_t id = 0;
    EXPECT_EQ(worker.GetThreadId(id), GetThreadId(worker.GetHandle()));

    EXPECT_TRUE(worker.Stop());
    // The Stop above handed the result out, so the result and a further Stop are now false.
    EXPECT_FALSE(worker.IsRunning() || worker.GetResult() || worker.Stop() || worker.SetPriority(0));
    EXPECT_EQ(worker.closedHandles, 2);
}

TEST(Thread, AStartThatFailsLeavesNothingBehind) {
    const CapturedLog log;
    Worker worker;
    worker.mayStart = false;
    EXPECT_FALSE(worker.Start());
    // A start refused by the hook is no error and logs nothing, unlike the failed one below.
    EXPECT_EQ(log.Text(), "");

    worker.mayStart = true;
    EXPECT_FALSE(worker.Start(THREAD_PRIORITY_NORMAL, false, true));
    EXPECT_TRUE(log.Contains("KvThread::StartThread: Error starting thread, errno="));
    EXPECT_EQ(worker.GetStartCount(), 0);
    // The manager must not know the worker after a failed start, or it might later deliver to an
    // object that is gone.
    EXPECT_FALSE(KvGetService(&IKvTools::GetMainThreadMessageManager, true)->PostToMainThread(&worker));
}

TEST(Thread, WaitsEndWithTheStopFlagOrTheExtraHandle) {
    // A manual-reset event that is already set, so waiting for it returns at once.
    const KvHandle set(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    Worker worker([](Worker& self) { return self.WaitForStopOrHandlePtr(INFINITE, nullptr) == WAIT_OBJECT_0; });
    ASSERT_TRUE(worker.Start());
    EXPECT_EQ(worker.WaitForStopOrHandle(0, nullptr), static_cast<DWORD>(WAIT_TIMEOUT));
    // The stop flag is reported as WAIT_OBJECT_0 and the extra handle as that plus 2, so callers
    // must not expect plus 1.
    EXPECT_EQ(worker.WaitForStopOrHandle(0, set.Get()), WAIT_OBJECT_0 + 2);
    worker.SetStopFlag(true);
    EXPECT_EQ(worker.WaitForExit(), WAIT_OBJECT_0);
    EXPECT_TRUE(worker.GetResult());
}

TEST(Thread, InitializesComOnlyWhenAskedAndSurvivesAnException) {
    for (const bool initialize : {true, false}) {
        // COM refuses to change the threading model of a thread. The error therefore appears only
        // if KvThread has already set up a single-threaded apartment.
        Worker worker([](Worker&) { return CoInitializeEx(nullptr, COINIT_MULTITHREADED) == RPC_E_CHANGED_MODE; });
        worker.SetInitializeCOM(initialize);
        ASSERT_TRUE(worker.Start());
        EXPECT_EQ(worker.Stop(), initialize);
    }
    // The exception must end in a false result; if it left the thread function, it would end the
    // process.
    Worker failing([](Worker&) -> bool { throw std::bad_alloc(); });
    ASSERT_TRUE(failing.Start());
    EXPECT_FALSE(failing.Stop());
}

TEST(Thread, ATimeOutCancelsBlockingIoBeforeItTerminates) {
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    const KvHandle pipe[] = {KvHandle(readEnd), KvHandle(writeEnd)};
    const CapturedLog log;
    std::atomic<int> reads = 0;
    Worker worker([&](Worker&) -> bool {
        // Each round counts and then blocks on the empty pipe. A cancelled read just begins the
        // next round, so cancelling alone cannot end this worker and Stop has to terminate it.
        for (DWORD data = 0, read = 0;; ReadFile(readEnd, &data, 1, &read, nullptr))
            ++reads;
    });
    worker.SetStopTimeout(300);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(WaitUntil([&] { return reads == 1; }));
    // Stop closes the worker's handle, so the exit code has to be read through a copy.
    const KvHandle thread = Duplicate(worker.GetHandle());

    EXPECT_FALSE(worker.Stop());
    DWORD exitCode = 0;
    GetExitCodeThread(thread.Get(), &exitCode);
    EXPECT_EQ(exitCode, 1U);
    EXPECT_EQ(std::ranges::count(log.Text(), '\n'), 2);
    EXPECT_TRUE(log.Contains("it exceeded timeout=300 MS"));
    EXPECT_EQ(worker.closedHandles, 1);
}

TEST(Thread, TerminatingAWorkerThatUsesItsStopEventLeavesNothingLocked) {
    std::atomic<bool> started = false;
    Worker worker([&](Worker& self) -> bool {
        // The worker keeps asking for the event, so each round may kill it at a different point of
        // that call. A lock left held would hang the next Start or Stop.
        for (;; started = true)
            self.GetStopEvent();
    });
    for (int round = 0; round < 30; ++round) {
        started = false;
        ASSERT_TRUE(worker.Start() && WaitUntil([&] { return started.load(); }));
        EXPECT_FALSE(worker.Stop(0));
    }
}

TEST(Thread, OneThatMayNotBeTerminatedIsWaitedFor) {
    Worker worker([](Worker& self) {
        self.WaitForStopOrHandle(INFINITE, nullptr);
        Sleep(200);
        return true;
    });
    worker.mayTerminate = false;
    ASSERT_TRUE(worker.Start());
    // Even with a timeout of 0, Stop waits out the 200 ms and gets the true result, because
    // termination is forbidden.
    EXPECT_TRUE(worker.Stop(0));
}

TEST(Thread, TheHandleOutlivesAThreadThatEndsAndIsClosedOnce) {
    Worker worker([](Worker& self) { return self.WaitForStopOrHandle(INFINITE, nullptr) == WAIT_OBJECT_0; });
    for (int round = 1; round <= 100; ++round) {
        ASSERT_TRUE(worker.Start());
        HANDLE thread = worker.GetHandle();
        worker.SetStopFlag(true);
        // In even rounds the thread has surely ended before Stop, in odd rounds it may still be
        // ending. The handle must stay valid and be closed once either way.
        if (round % 2 == 0) {
            ASSERT_EQ(WaitForSingleObject(thread, kDeadlineMs), WAIT_OBJECT_0);
        }
        ASSERT_TRUE(worker.Stop());
        ASSERT_EQ(worker.closedHandles, round);
    }
}

namespace {

// Killed before it reaches its work, a thread may still hold the loader's lock, and the process could never end.
Worker::Work SleepingForEver(std::atomic<bool>& working) {
    return [&working](Worker&) {
        working = true;
        // The sleep never ends; the comparison only gives the function its bool.
        return SleepEx(INFINITE, FALSE) == 0;
    };
}

}  // namespace

TEST(Thread, OneThatWasKilledFromOutsideIsNotWaitedForEver) {
    std::atomic<bool> working = false;
    Worker worker(SleepingForEver(working));
    // Stop has no time limit for this worker, so it must notice that the thread itself has ended,
    // even though the work never returned.
    worker.mayTerminate = false;
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(WaitUntil([&] { return working.load(); }));
    ASSERT_TRUE(TerminateThread(worker.GetHandle(), 0));
    EXPECT_FALSE(worker.Stop());
    EXPECT_EQ(worker.closedHandles, 1);
}

TEST(Thread, AHandleThatSomebodyElseClosedCountsAsAnEndedThread) {
    const CapturedLog log;
    std::atomic<bool> working = false;
    Worker worker(SleepingForEver(working));
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(WaitUntil([&] { return working.load(); }));
    // The worker still holds the value of a handle that no longer exists.
    ASSERT_TRUE(TerminateThread(worker.GetHandle(), 0) && CloseHandle(worker.GetHandle()));
    EXPECT_FALSE(worker.Stop());
    // Error 6 is ERROR_INVALID_HANDLE. Stop takes it to mean that the thread has ended, instead of
    // waiting for it.
    EXPECT_TRUE(log.Contains("KvThread::Stop: GetThreadPriority returned error, errno=6"));
    EXPECT_EQ(worker.closedHandles, 0);
}

TEST(Thread, MessagesArriveOnTheMainThreadUntilItIsStopped) {
    const DWORD mainThread = GetCurrentThreadId();
    std::vector<std::pair<int, int64_t>> received;
    Worker worker([](Worker& self) {
        // The last send returns false because the handler does so for a negative value: a send
        // brings the handler's answer back.
        return self.PostToMainThread() && self.SendToMainThread(0, INT64_MAX) && !self.SendToMainThread(0, -1);
    });
    worker.onMessage = [&](int code, int64_t value) {
        EXPECT_EQ(GetCurrentThreadId(), mainThread);
        received.emplace_back(code, value);
        return value >= 0;
    };
    ASSERT_TRUE(worker.Start());
    // Each send blocks the worker until this thread dispatches, so waiting without dispatching
    // would never end.
    ASSERT_TRUE(DispatchUntil([&] { return !worker.IsRunning(); }));
    // Posting still works after the thread has ended, but Stop discards what is queued, so this
    // message is missing from the list below.
    EXPECT_TRUE(worker.PostToMainThread());
    EXPECT_TRUE(worker.Stop());

    EXPECT_FALSE(worker.PostToMainThread() || worker.SendToMainThread(0, 5));
    DispatchMessages();
    // The post arrives as code 0 with value 0, and the sends with 0 as first argument arrive as
    // code 1.
    EXPECT_EQ(received, (decltype(received){{0, 0}, {1, INT64_MAX}, {1, -1}}));
}

TEST(Thread, StopReleasesASenderAsFarAsTheManagerAllows) {
    enum class Moment { BeforeTheSend, WhileItIsQueued, InsideTheDelivery };
    const struct {
        bool plainManager;
        Moment moment;
    } cases[] = {{false, Moment::BeforeTheSend},
                 {false, Moment::WhileItIsQueued},
                 {false, Moment::InsideTheDelivery},
                 {true, Moment::BeforeTheSend},
                 {true, Moment::WhileItIsQueued}};
    for (const auto& c : cases) {
        const Moment moment = c.moment;
        std::optional<PlainMessageManager> manager;
        if (c.plainManager)
            manager.emplace();
        bool sendReturned = false;
        int deliveries = 0;
        auto worker = std::make_unique<Worker>([&](Worker& self) {
            // Here the send begins only after the stop request and must return at once, though
            // nobody dispatches.
            if (moment == Moment::BeforeTheSend)
                self.WaitForStopOrHandle(INFINITE, nullptr);
            self.SendToMainThread(0, 1);
            // This line is reached only if the send returned. A worker terminated after its
            // timeout would leave the flag false.
            return sendReturned = true;
        });
        worker->onMessage = [&](int, int64_t) {
            ++deliveries;
            // Deletes the worker during its own delivery, while its thread still waits in the
            // send. Stop has to release that send, or both threads would wait for each other.
            worker.reset();
            return true;
        };
        worker->SetStopTimeout(kDeadlineMs);
        ASSERT_TRUE(worker->Start());
        ASSERT_TRUE(moment == Moment::BeforeTheSend || WaitUntil(IsDeliveryQueued));

        // The worker goes while its message is queued and this thread is not dispatching. The
        // dispatch below must then deliver nothing, hence the count of 0.
        if (moment != Moment::InsideTheDelivery)
            worker.reset();
        DispatchMessages();
        EXPECT_TRUE(sendReturned && !worker);
        EXPECT_EQ(deliveries, moment == Moment::InsideTheDelivery ? 1 : 0);
    }
}

TEST(Thread, StopServesOnlyComWindowsAndOnlyWhenAsked) {
    // Static, because a window procedure is a plain function pointer and its lambda can capture
    // nothing.
    static std::atomic<int> served;
    WNDCLASSW windowClass{};
    // The class name of the hidden window through which COM delivers calls to a single-threaded
    // apartment.
    windowClass.lpszClassName = L"OleMainThreadWndClass";
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        served += message == WM_USER;
        return DefWindowProcW(window, message, wParam, lParam);
    };
    ASSERT_TRUE(RegisterClassW(&windowClass));
    const auto postToNewWindow = [](const wchar_t* className) {
        HWND window = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        PostMessageW(window, WM_USER, 0, 0);
        return window;
    };
    postToNewWindow(windowClass.lpszClassName);
    // This message lies between the two for COM windows, so pumping has to pass over it and go on.
    HWND other = postToNewWindow(L"STATIC");
    postToNewWindow(windowClass.lpszClassName);

    Worker plain;
    ASSERT_TRUE(plain.Start() && plain.Stop());
    EXPECT_EQ(served, 0);

    // The worker ends with true only if both messages are served while Stop waits for it.
    Worker pumping([](Worker&) { return WaitUntil([] { return served == 2; }); });
    pumping.SetPumpMessagesWhileStopping(true);
    // A pump could swallow the quit message and the program would never end. It must still be
    // queued afterwards, with its exit code 7.
    PostQuitMessage(7);
    EXPECT_TRUE(pumping.Start() && pumping.Stop());
    MSG message;
    EXPECT_TRUE(PeekMessageW(&message, other, WM_USER, WM_USER, PM_REMOVE) && message.message == WM_USER);
    EXPECT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message == WM_QUIT && message.wParam == 7);
}
