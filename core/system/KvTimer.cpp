#include "core/system/KvTimer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/platform/Win32.h"

namespace {

constexpr double kMillisecondsPerSecond = 1000;

std::optional<int64_t> ReadCounter() {
    LARGE_INTEGER count;
    return QueryPerformanceCounter(&count) ? std::optional(count.QuadPart) : std::nullopt;
}

double ReadFrequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart);
}

}  // namespace

KvTimerLowPrecision::KvTimerLowPrecision() : startTicks_(GetTickCount()) {}

uint32_t KvTimerLowPrecision::Start() {
    startTicks_ = GetTickCount();
    return startTicks_;
}

double KvTimerLowPrecision::GetElapsed(bool restart) {
    const uint32_t now = GetTickCount();
    const auto elapsed = static_cast<int32_t>(now - startTicks_);  // Unsigned, so the count may wrap meanwhile.
    if (restart)
        startTicks_ = now;
    return elapsed;
}

KvTimer::KvTimer()
    : startCount_(ReadCounter().value_or(0)), millisecondsPerCount_(kMillisecondsPerSecond / ReadFrequency()) {}

uint32_t KvTimer::Start() {
    startCount_ = ReadCounter().value_or(0);
    return KvTimerLowPrecision::Start();
}

double KvTimer::GetElapsed(bool restart) {
    const int64_t now = ReadCounter().value_or(startCount_);
    const double byCounter = static_cast<double>(now - startCount_) * millisecondsPerCount_;
    if (restart)
        startCount_ = now;
    const double byTicks = KvTimerLowPrecision::GetElapsed(restart);
    return std::max(std::fabs(byCounter - byTicks) > kMillisecondsPerSecond ? byTicks : byCounter, 0.0);
}
