// How the host gives up. The message is shown to the user as it stands.
#pragma once

#include "core/text/KvFormat.h"

namespace host {

struct Error {
    KvString message;
};

/// The command line is at fault.
struct UsageError : Error {};

/// The format is that of KvFormat.
template <class... Args>
[[noreturn]] void Fail(const wchar_t* format, const Args&... args) {
    throw Error{KvFormat(format, args...)};
}

template <class... Args>
[[noreturn]] void FailUsage(const wchar_t* format, const Args&... args) {
    throw UsageError{{KvFormat(format, args...)}};
}

}  // namespace host
