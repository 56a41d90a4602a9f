// An export that only the stand-in tools module has. Through it a test plays the part of a player that already holds
// a file in memory.
#pragma once

#include <cstdint>
#include <span>

#include "core/platform/Win32.h"

/// From now on IKvTools::GetMemoryFileReader answers for this name, with a copy of the bytes. Null bytes end that.
extern "C" void HoldMemoryFileDLL(const wchar_t* fileName, const uint8_t* bytes, size_t size);

namespace tools {

/// Calls that export; false when the stand-in is not loaded.
inline bool HoldMemoryFile(const wchar_t* fileName, std::span<const uint8_t> bytes) {
    const auto address = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"KvTools.dll"), "HoldMemoryFileDLL"));
    if (address)
        reinterpret_cast<decltype(&HoldMemoryFileDLL)>(address)(fileName, bytes.data(), bytes.size());
    return address != nullptr;
}

}  // namespace tools
