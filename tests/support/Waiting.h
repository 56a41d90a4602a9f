#pragma once

#include "core/platform/Win32.h"

/// Generous, because it only runs out when a test is failing anyway.
constexpr DWORD kDeadlineMs = 20'000;

/// Polls until the condition holds; false when the deadline passed first. Dispatches no messages.
template <class Condition>
[[nodiscard]] bool WaitUntil(Condition condition) {
    for (const ULONGLONG start = GetTickCount64(); !condition(); Sleep(1)) {
        if (GetTickCount64() - start > kDeadlineMs)
            return false;
    }
    return true;
}
