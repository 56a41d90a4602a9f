// Logs "Start" when it is made and "Finish", with the time taken, on every way out of its scope.
#pragma once

#include <cstdint>

#include "core/system/KvLog.h"
#include "core/system/KvTimer.h"

class KvFunctionTrace {
public:
    /// A trace that is not enabled writes no lines of its own, but still lends its level and name to Log.
    KvFunctionTrace(int level, const wchar_t* name, bool enabled);
    explicit KvFunctionTrace(const wchar_t* name) : KvFunctionTrace(kKvLogLevelNormal, name, true) {}
    KvFunctionTrace(const KvFunctionTrace&) = delete;
    KvFunctionTrace& operator=(const KvFunctionTrace&) = delete;
    ~KvFunctionTrace();

    /// Shown in the finishing line.
    void SetResult(int result) { result_ = result; }

    /// A line between start and finish.
    template <class... Args>
    void Trace(const char* format, const Args&... args) const {
        if (IKvLogger* logger = enabled_ ? KvGetLogger() : nullptr) {
            KvFormatArgList<kKvShortLogArgList> list(args...);
            constexpr bool kHasArguments = sizeof...(Args) > 0;
            logger->Trace(level_, name_, format, kHasArguments ? list.Get() : nullptr,
                          kHasArguments ? list.GetCount() : 0);
        }
    }

    template <class... Args>
    void Log(const wchar_t* format, const Args&... args) const {
        if (IKvLogger* logger = KvGetLogger()) {
            KvFormatArgList<kKvShortLogArgList> list(args...);
            logger->Log(level_, name_, format, list.Get(), list.GetCount());
        }
    }

private:
    static constexpr auto kNoResult = static_cast<int32_t>(0x8A33F231);

    int level_;
    KvString name_;
    bool enabled_;
    KvTimerLowPrecision timer_;
    int32_t result_ = kNoResult;
};
