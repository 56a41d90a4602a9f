#include "core/system/KvFunctionTrace.h"

KvFunctionTrace::KvFunctionTrace(int level, const wchar_t* name, bool enabled)
    : level_(level), name_(name), enabled_(enabled) {
    Trace("Start");
}

KvFunctionTrace::~KvFunctionTrace() {
    const auto elapsed = static_cast<int64_t>(timer_.GetElapsed());
    if (result_ == kNoResult)
        Trace("Finish (%d ms)", elapsed);
    else
        Trace("Finish (result: %d) (%d ms)", result_, elapsed);
}
