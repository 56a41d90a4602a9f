// What the benchmarks share. Each topic is a file with a static Benchmark. Results are ratios and differences within
// one run, so that they mean the same on any machine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/text/KvString.h"

namespace bench {

/// Adds a topic to the run.
struct Benchmark {
    Benchmark(const char* title, void (*run)());
};

/// Work that MeasurePeakMemory runs in a process of its own.
struct ChildTask {
    ChildTask(const char* taskName, void (*run)(const KvString& argument));

    const char* name;
};

/// The shortest time of each, in milliseconds.
struct Comparison {
    double GetRatio() const { return subjectMs / baselineMs; }

    double subjectMs;
    double baselineMs;
};

/// Runs the two in turns, so that a busy machine slows both alike, and keeps the best time of each.
Comparison Compare(int rounds, const std::function<void()>& subject, const std::function<void()>& baseline);

/// The peak working set, in bytes, of a new process that runs only the task.
int64_t MeasurePeakMemory(const ChildTask& task, const KvString& argument);

/// Prints one result. A value above its limit makes the run fail.
void Report(const std::string& what, double value, double limit, const char* unit, const std::string& detail = {});
void Report(const std::string& what, const Comparison& comparison, double limit);

/// Throws, because a measurement of something that did not work means nothing.
void Require(bool condition, const char* what);

}  // namespace bench
