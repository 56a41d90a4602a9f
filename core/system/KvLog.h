// Lines for the tools module's log. Without that module, or its logger, they are dropped.
#pragma once

#include "core/module/KvSharedTools.h"
#include "core/text/KvFormat.h"

constexpr int kKvLogLevelNormal = 1;
constexpr int kKvLogLevelVerbose = 128;

/// The logger expects argument lists of one of these two lengths.
constexpr int kKvLongLogArgList = 20;
constexpr int kKvShortLogArgList = 4;

inline IKvLogger* KvGetLogger() {
    return KvGetService(&IKvTools::GetLogger, false);
}

/// Logs a failure that the user is not shown. The format is that of KvFormat.
template <class... Args>
void KvLog(const wchar_t* source, const wchar_t* format, const Args&... args) {
    if (IKvLogger* logger = KvGetLogger()) {
        KvFormatArgList<kKvLongLogArgList> list(args...);
        logger->Log(kKvLogLevelNormal, source, format, list.Get(), list.GetCount());
    }
}
