// Stopwatches in milliseconds. They run from their construction.
#pragma once

#include <cstdint>

/// Runs on the tick count; good for about 24 days.
class KvTimerLowPrecision {
public:
    KvTimerLowPrecision();

    /// Returns the tick count.
    virtual uint32_t Start();
    virtual double GetElapsed(bool restart = false);

private:
    uint32_t startTicks_;
};

/// Runs on the performance counter, and falls back on the tick count when the two disagree by more than a second.
class KvTimer : public KvTimerLowPrecision {
public:
    KvTimer();

    uint32_t Start() override;
    double GetElapsed(bool restart = false) override;

private:
    int64_t startCount_;
    double millisecondsPerCount_;
};
