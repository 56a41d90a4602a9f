// Also the program's entry: pavbench runs every topic, and "pavbench TASK ARGUMENT" is one of its child processes.
#include "bench/Measure.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "core/module/KvApp.h"
#include "core/platform/Win32.h"
#include "core/text/KvFormat.h"
#include "core/text/KvTextConversion.h"
#include "standins/host/Error.h"
#include "tests/support/RunHost.h"

// After Win32.h, which it needs.
#include <psapi.h>

namespace bench {
namespace {

// Once a report has made this false it stays so, and wmain turns it into the exit status.
bool allWithinLimits = true;

// Created on first use, because the static benchmarks of other files register themselves before
// main in no fixed order. The map runs the topics sorted by title, and a repeated title replaces
// the earlier one.
auto& Topics() {
    static std::map<std::string, void (*)()> topics;
    return topics;
}

auto& Tasks() {
    static std::map<std::string, void (*)(const KvString&)> tasks;
    return tasks;
}

// The steady clock does not jump when the system time is set.
double TimeMs(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RunTask(const char* name, const KvString& argument) {
    // An unknown name throws here, and wmain reports it as a failure.
    Tasks().at(name)(argument);
    PROCESS_MEMORY_COUNTERS memory{};
    Require(GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory), "asking for the peak memory");
    // The parent parses the output as a number, so a task must not print anything itself.
    std::printf("%zu", memory.PeakWorkingSetSize);
}

void RunTopics() {
    for (const auto& [title, run] : Topics()) {
        std::printf("%s\n", title.c_str());
        run();
    }
}

}  // namespace

Benchmark::Benchmark(const char* title, void (*run)()) {
    Topics()[title] = run;
}

ChildTask::ChildTask(const char* taskName, void (*run)(const KvString&)) : name(taskName) {
    Tasks()[name] = run;
}

Comparison Compare(int rounds, const std::function<void()>& subject, const std::function<void()>& baseline) {
    // Starting from infinity lets the first round set both times.
    Comparison best{HUGE_VAL, HUGE_VAL};
    for (int round = 0; round < rounds; ++round) {
        // The two best times may come from different rounds.
        best.subjectMs = std::min(best.subjectMs, TimeMs(subject));
        best.baselineMs = std::min(best.baselineMs, TimeMs(baseline));
    }
    return best;
}

int64_t MeasurePeakMemory(const ChildTask& task, const KvString& argument) {
    // Starts this same executable with two arguments, which makes argc 3 in the child and leads
    // wmain to RunTask.
    const ProgramResult child = RunProgram(KvGetModuleFilename(nullptr), {KvString(task.name), argument});
    Require(child.status == EXIT_SUCCESS, child.errors.c_str());
    return std::stoll(child.output);
}

void Report(const std::string& what, double value, double limit, const char* unit, const std::string& detail) {
    // A value equal to the limit passes, while a ratio that is not a number fails, since its
    // comparison is false.
    const bool within = value <= limit;
    allWithinLimits = allWithinLimits && within;
    std::printf("  %-44s %7.2f %-5s %-4s (at most %.2f)  %s\n", what.c_str(), value, unit, within ? "ok" : "OVER",
                limit, detail.c_str());
    // Shows each result at once, even when the output goes to a pipe or file.
    std::fflush(stdout);
}

void Report(const std::string& what, const Comparison& comparison, double limit) {
    const KvString times = KvFormat(L"%.2f ms against %.2f ms", comparison.subjectMs, comparison.baselineMs);
    Report(what, comparison.GetRatio(), limit, "times", KvWideToUtf8(times).get());
}

void Require(bool condition, const char* what) {
    if (!condition)
        throw std::runtime_error(std::string("failed: ") + what);
}

}  // namespace bench

int wmain(int argc, wchar_t** argv) try {
    // The program's own name counts as the first of the three. Any other number of arguments runs
    // all the topics.
    if (argc == 3)
        bench::RunTask(KvWideToUtf8(argv[1]).get(), argv[2]);
    else
        bench::RunTopics();
    return bench::allWithinLimits ? EXIT_SUCCESS : EXIT_FAILURE;
} catch (const host::Error& error) {
    std::fprintf(stderr, "pavbench: %s\n", KvWideToUtf8(error.message).get());
    return EXIT_FAILURE;
} catch (const std::exception& error) {
    std::fprintf(stderr, "pavbench: %s\n", error.what());
    return EXIT_FAILURE;
}
