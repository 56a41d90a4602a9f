// Finding a top-level window: `EnumWindows(KvMatchEnumWindow, reinterpret_cast<LPARAM>(&criteria))`.
#pragma once

#include <cstdint>

#include "core/platform/Win32.h"

namespace KvEnumWindowFlag {
constexpr uint32_t kSubstring = 1;  ///< The class or title need only contain its pattern.
constexpr uint32_t kThisProcess = 2;
constexpr uint32_t kVisible = 4;
constexpr uint32_t kThisThread = 8;
}  // namespace KvEnumWindowFlag

/// A null pattern is not tested. Case never matters.
struct KvEnumWindowCriteria {
    const wchar_t* classPattern = nullptr;
    /// Ignored when there is a class pattern.
    const wchar_t* titlePattern = nullptr;
    /// The first window that passed.
    HWND found = nullptr;
    uint32_t flags = 0;
    /// Part of the name of the owning process's executable.
    const wchar_t* processPattern = nullptr;
};

BOOL CALLBACK KvMatchEnumWindow(HWND window, LPARAM criteria);
