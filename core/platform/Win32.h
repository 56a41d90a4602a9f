// The one way to include the Windows headers.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <oleauto.h>

// These macros would silently rename operations of ours. Call the Win32 functions by their ...W names.
#undef DeleteFile
#undef DrawText
#undef GetMonitorInfo

/// The room, in units, that we give to a Win32 call that answers with a path.
constexpr DWORD kKvPathBufferSize = 8 * MAX_PATH;
