// pavfuzz: feeds mutated input to the plug-in and the class library, and stops at the first fault.
//
//   --seconds N, --inputs N   when to stop
//   --seed N                  the same seed gives the same inputs
//   --keep FILE               where the input at fault is saved
//   --only TARGET             with --replay FILE, runs that one input
#include <atomic>
#include <csignal>
#include <cstdio>
#include <map>
#include <thread>

#include "core/module/KvSharedTools.h"
#include "core/text/KvTextConversion.h"
#include "standins/host/Error.h"
#include "tests/fuzz/Mutation.h"
#include "tests/support/Heap.h"

namespace {

constexpr ULONGLONG kHangMs = 60'000;
constexpr DWORD kWatchIntervalMs = 200;
constexpr int64_t kInputsPerHeapCheck = 50;

// Takes the arguments in pairs of name and value. From `--seed 7 --keep` just the first pair is
// stored, since the last name has nothing behind it. A name given twice keeps its last value.
class Options {
public:
    Options(int argc, wchar_t** argv) {
        for (int i = 1; i + 1 < argc; i += 2)
            values_[argv[i]] = argv[i + 1];
    }

    KvString Text(const wchar_t* name) const { return values_.contains(name) ? values_.at(name) : KvString(); }
    int64_t Number(const wchar_t* name, int64_t fallback) const {
        return values_.contains(name) ? Text(name).ToInt64() : fallback;
    }

private:
    std::map<std::wstring, KvString> values_;
};

/// Global, because the handlers of a crash have no other way to it.
struct {
    const char* target = "start-up";
    Bytes input;
    KvString keepAs;
    // Atomic, because the main thread sets it while the watchdog reads it. It begins with the
    // current time, so a start-up that gets stuck is caught too.
    std::atomic<ULONGLONG> startedAt = GetTickCount64();
} current;

[[noreturn]] void ReportFault(const char* what) {
    std::printf("FAULT in %s: %s\n", current.target, what);
    if (!current.keepAs.IsEmpty()) {
        WriteBytes(current.keepAs, current.input);
        std::printf("The input is kept as %s\n", KvWideToUtf8(current.keepAs).get());
    }
    // TerminateProcess skips the C runtime's clean-up, so without this a report that goes to a
    // pipe or a file could be lost.
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
    std::abort();
}

std::jthread WatchForCrashesAndHangs() {
    SetUnhandledExceptionFilter([](EXCEPTION_POINTERS*) -> LONG { ReportFault("crash"); });
    std::signal(SIGABRT, [](int) { ReportFault("abort"); });
    // The caller must hold on to the thread: its destructor asks it to stop and then waits for it,
    // which can take one interval of sleep.
    return std::jthread([](const std::stop_token& stop) {
        for (; !stop.stop_requested(); Sleep(kWatchIntervalMs)) {
            if (GetTickCount64() > current.startedAt + kHangMs)
                ReportFault("hang");
        }
    });
}

void Run(const Target& target, Bytes input) try {
    current.target = target.name;
    current.input = std::move(input);
    current.startedAt = GetTickCount64();
    // `input` has been moved from by now, so from here on the bytes must be taken from
    // `current.input`.
    std::seed_seq seed(current.input.begin(), current.input.end());
    Random random(seed);
    target.run(current.input, random);
} catch (const std::exception& error) {
    ReportFault(error.what());
} catch (const host::Error& error) {
    ReportFault(KvWideToUtf8(error.message).get());
}

void CheckHeaps() {
    if (!HeapsAreSound())
        ReportFault("a heap is damaged, by this input or one shortly before it");
}

std::vector<Target> SelectTargets(const KvString& only) {
    std::vector<Target> targets = MakePluginTargets();
    std::ranges::move(MakeTextTargets(), std::back_inserter(targets));
    std::erase_if(targets, [&](const Target& target) { return !only.IsEmpty() && only != KvString(target.name); });
    if (targets.empty())
        ReportFault("there is no such target");
    return targets;
}

void Fuzz(const std::vector<Target>& targets, const Options& options) {
    const int64_t seed = options.Number(L"--seed", 1);
    const int64_t maxInputs = options.Number(L"--inputs", INT64_MAX);
    // The product is computed in 64 bits, so the default of INT32_MAX seconds does not overflow;
    // it puts the end some 68 years away.
    const ULONGLONG end = GetTickCount64() + options.Number(L"--seconds", INT32_MAX) * 1000;
    std::printf("Fuzzing with seed %lld\n", seed);
    std::fflush(stdout);

    Random random(seed);
    int64_t inputs = 0;
    while (inputs < maxInputs && GetTickCount64() < end) {
        // Takes the targets in turn: with eight of them, inputs 0 and 8 both go to the first.
        const Target& target = targets[inputs % targets.size()];
        Run(target, MakeMutant(target, random));
        // One check covers the last 50 inputs, so the input kept after damage is the latest of
        // them and not necessarily the culprit.
        if (++inputs % kInputsPerHeapCheck == 0)
            CheckHeaps();
    }
    CheckHeaps();
    std::printf("%lld inputs, shared evenly among %zu targets, and no fault\n", inputs, targets.size());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const Options options(argc, argv);
    // Set before the watchdog starts, since ReportFault reads it on whichever thread finds the
    // fault.
    current.keepAs = options.Text(L"--keep");
    const std::jthread watchdog = WatchForCrashesAndHangs();
    if (!KvInitializeSharedTools(L""))
        return EXIT_FAILURE;

    const std::vector<Target> targets = SelectTargets(options.Text(L"--only"));
    if (const KvString replayed = options.Text(L"--replay"); !replayed.IsEmpty()) {
        // The saved input runs as it is, without mutation. Its target has to be named with --only,
        // or else the first one, "play", gets it.
        Run(targets.front(), ReadBytes(replayed));
        CheckHeaps();
    } else {
        Fuzz(targets, options);
    }
    return EXIT_SUCCESS;
}
