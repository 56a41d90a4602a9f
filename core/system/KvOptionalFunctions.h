// System functions that not every Windows has, looked up by name. A missing one is null. Make a table where it is
// needed: the pointers are good for as long as it lives.
#pragma once

#include "core/platform/Win32.h"
#include "core/system/KvLoadLibrary.h"

/// Declares a member with the name and the type of a Win32 function, and looks it up.
#define KV_OPTIONAL_FUNCTION(name) decltype(::name)* const name = library_.Get<decltype(::name)>(L"" #name)

class KvUser32Functions {
    KvLoadLibrary library_{L"user32.dll"};

public:
    KV_OPTIONAL_FUNCTION(GetRawInputData);
    KV_OPTIONAL_FUNCTION(GetRawInputDeviceList);
    KV_OPTIONAL_FUNCTION(GetRawInputDeviceInfoW);
    KV_OPTIONAL_FUNCTION(RegisterRawInputDevices);
    KV_OPTIONAL_FUNCTION(ShutdownBlockReasonCreate);
    KV_OPTIONAL_FUNCTION(ChangeWindowMessageFilter);
    KV_OPTIONAL_FUNCTION(ChangeWindowMessageFilterEx);
    KV_OPTIONAL_FUNCTION(GetPhysicalCursorPos);
    KV_OPTIONAL_FUNCTION(RegisterTouchWindow);
    KV_OPTIONAL_FUNCTION(GetTouchInputInfo);
    KV_OPTIONAL_FUNCTION(CloseTouchInputHandle);
    KV_OPTIONAL_FUNCTION(GetGestureInfo);
    KV_OPTIONAL_FUNCTION(SetProcessDPIAware);

    // No header declares this one.
    using CompositionSetter = BOOL WINAPI(HWND window, void* attribute);
    CompositionSetter* const SetWindowCompositionAttribute =
        library_.Get<CompositionSetter>(L"SetWindowCompositionAttribute");
};

class KvKernel32Functions {
    KvLoadLibrary library_{L"kernel32.dll"};

public:
    KV_OPTIONAL_FUNCTION(GetVolumeNameForVolumeMountPointW);
    KV_OPTIONAL_FUNCTION(CreateNamedPipeW);
    KV_OPTIONAL_FUNCTION(Wow64EnableWow64FsRedirection);
    KV_OPTIONAL_FUNCTION(IsWow64Process);
    KV_OPTIONAL_FUNCTION(GetProcessHandleCount);
    KV_OPTIONAL_FUNCTION(GetLargePageMinimum);
    KV_OPTIONAL_FUNCTION(GetProcessDEPPolicy);
    KV_OPTIONAL_FUNCTION(SetProcessDEPPolicy);
    KV_OPTIONAL_FUNCTION(CancelSynchronousIo);
    KV_OPTIONAL_FUNCTION(GetSystemTimePreciseAsFileTime);
};
