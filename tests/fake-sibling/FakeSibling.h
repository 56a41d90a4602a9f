// FakeSibling.dll has the entry points of every sibling module. It records the calls it gets, and refuses on request.
// The test and the module talk through environment variables, which outlast its being unloaded.
#pragma once

#include "core/platform/Win32.h"
#include "core/text/KvString.h"
#include "tests/support/Sandbox.h"

namespace FakeSibling {

constexpr wchar_t kCalls[] = L"FAKE_SIBLING_CALLS";

/// Set to "factory" or "product" to have none, or to the text with which the product refuses to start.
constexpr wchar_t kRefusal[] = L"FAKE_SIBLING_REFUSAL";

/// A file that the module makes in the current folder when it is called after its static objects have gone.
constexpr wchar_t kCalledTooLate[] = L"called too late";

inline KvString ReadVariable(const wchar_t* name) {
    wchar_t text[kKvPathBufferSize] = {};
    GetEnvironmentVariableW(name, text, kKvPathBufferSize);
    return text;
}

inline KvString TakeCalls() {
    const KvString calls = ReadVariable(kCalls);
    SetEnvironmentVariableW(kCalls, nullptr);
    return calls;
}

/// Puts the module into the test's installation under the given name.
inline void InstallAs(const wchar_t* name) {
    WriteBytes(SandboxPath(name), ReadBytes(SandboxPath(L"..\\FakeSibling.dll")));
}

/// Also exported: a string made by the module's own string manager, which the caller deletes.
using MakeString = KvString*(const wchar_t* text);

}  // namespace FakeSibling
